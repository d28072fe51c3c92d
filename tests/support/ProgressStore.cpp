/*
 * Fills a game context with a store, settings, clock and native module, then installs it through a
 * scope; reopening swaps just the store behind that same context.
 */
#include "support/ProgressStore.h"

#include "engine/Paths.h"

namespace beatfall::testing {

ProgressStore::ProgressStore()
    : settings_(Settings::load(Paths::defaultAssetsDir() / "settings.json")),
      store_(std::make_unique<PreferenceStore>(folder_ / "data")) {
    context_.preferences = store_.get();
    context_.settings = &settings_;
    context_.wallClock = [this] { return now_; };
    context_.nativeModule = NativeModuleContext::fromSettings(settings_, folder_.path());
    scope_ = std::make_unique<GameContext::Scope>(context_);
}

ProgressStore::~ProgressStore() = default;

void ProgressStore::reopen() {
    context_.preferences = nullptr;
    // The old store is destroyed first; assigning the new one directly would open the files while
    // the old one still existed.
    store_.reset();
    store_ = std::make_unique<PreferenceStore>(folder_ / "data");
    context_.preferences = store_.get();
}

}  // namespace beatfall::testing
