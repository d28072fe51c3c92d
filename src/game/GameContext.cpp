/*
 * Holds the process-wide pointer to the installed context, which Scope swaps together with the
 * native module's. Each Scope puts back what it found, so nested scopes must end in reverse order.
 * Both current and store throw when there is nothing to return.
 */
#include "game/GameContext.h"

#include <chrono>
#include <stdexcept>
#include <utility>

#include "services/AndroidCaller.h"

namespace beatfall {

namespace {
GameContext* installedContext = nullptr;
}

GameContext& GameContext::current() {
    if (installedContext == nullptr) throw std::logic_error("no game context is installed");
    return *installedContext;
}

bool GameContext::installed() { return installedContext != nullptr; }

GameContext::Scope::Scope(GameContext& context)
    : previous_(installedContext), previousNativeModule_(AndroidCaller::setContext(context.nativeModule)) {
    installedContext = &context;
}

GameContext::Scope::~Scope() {
    installedContext = previous_;
    AndroidCaller::setContext(std::move(previousNativeModule_));
}

PreferenceStore& GameContext::store() const {
    if (preferences == nullptr) throw std::logic_error("the game context has no preference store");
    return *preferences;
}

// Numbers are shared by all contexts: slotOf calls this once for each State type, so a type has
// the same index in every context's states_.
std::size_t GameContext::nextSlot() {
    static std::size_t slots = 0;
    return slots++;
}

std::int64_t GameContext::nowMillis() const { return wallClock ? wallClock() : systemMillis(); }

std::int64_t GameContext::systemMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace beatfall
