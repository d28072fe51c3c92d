#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "services/NativeModuleContext.h"

namespace beatfall {

class PreferenceStore;
class Random;
class Settings;

// What the game's class-wide utilities (records, wallet, configuration, analytics) stand on: the preference
// store, the settings, the random source, the wall clock and the native module's device context, and the state
// the class-wide facades keep between screens (the level to play, the lane table, the palette, the tutorial's
// progress, this run's configuration flag, the play screen's event buses). The program installs one at start;
// each test installs its own, so nothing leaks between tests and no test saves or restores statics.
class GameContext {
public:
    using WallClock = std::function<std::int64_t()>;  // milliseconds since 1970-01-01 UTC

    PreferenceStore* preferences = nullptr;
    const Settings* settings = nullptr;
    Random* random = nullptr;
    WallClock wallClock;
    // Installed for the native module (AndroidCaller) with the context: set it before the Scope.
    NativeModuleContext nativeModule;

    // The installed context; throws std::logic_error when none is installed.
    static GameContext& current();
    static bool installed();

    // Installs a context for the lifetime of the scope and restores the previous one afterwards.
    class Scope {
    public:
        explicit Scope(GameContext& context);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        GameContext* previous_;
        NativeModuleContext previousNativeModule_;
    };

    PreferenceStore& store() const;
    std::int64_t nowMillis() const;
    static std::int64_t systemMillis();

    // The context's own instance of a facade's state, made on first use. Each state type has its slot; the
    // facade that owns the type is the only one that asks for it.
    template <class State>
    State& state() {
        const std::size_t slot = slotOf<State>();
        if (states_.size() <= slot) states_.resize(slot + 1);
        std::shared_ptr<void>& held = states_[slot];
        if (!held) held = std::make_shared<State>();
        return *static_cast<State*>(held.get());
    }

private:
    static std::size_t nextSlot();
    template <class State>
    static std::size_t slotOf() {
        static const std::size_t slot = nextSlot();
        return slot;
    }

    std::vector<std::shared_ptr<void>> states_;
};

}  // namespace beatfall
