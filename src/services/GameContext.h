#pragma once

#include <cstdint>
#include <functional>

namespace beatfall {

class PreferenceStore;
class Random;
class Settings;

// What the game's class-wide utilities (records, wallet, configuration, analytics) stand on: the preference
// store, the settings, the random source and the wall clock. The program installs one at start; each test
// installs its own, so nothing leaks between tests.
class GameContext {
public:
    using WallClock = std::function<std::int64_t()>;  // milliseconds since 1970-01-01 UTC

    PreferenceStore* preferences = nullptr;
    const Settings* settings = nullptr;
    Random* random = nullptr;
    WallClock wallClock;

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
    };

    PreferenceStore& store() const;
    std::int64_t nowMillis() const;
    static std::int64_t systemMillis();
};

}  // namespace beatfall
