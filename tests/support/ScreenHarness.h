#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "engine/headless/HeadlessBackend.h"
#include "engine/runtime/Engine.h"
#include "game/EngineBindings.h"
#include "support/TempDir.h"

namespace beatfall::testing {

// A screen on the deterministic backend with a fresh temporary data folder, driven like a player would:
// touches, the back key, and time. The game context and the native module point at it. Screens are
// registered by the test (or by the game's registration).
class ScreenHarness {
public:
    explicit ScreenHarness(std::uint64_t seed = 1, double stepSeconds = HeadlessBackend::kDefaultStep);
    // The same over a data folder the test keeps, as one player's game opened again and again.
    ScreenHarness(std::uint64_t seed, double stepSeconds, std::filesystem::path dataFolder);

    Engine& engine() { return *engine_; }
    // The context the game's class-wide utilities use; installed for the harness's lifetime.
    GameContext& context() { return bindings_->context(); }
    HeadlessBackend& backend() { return *backend_; }
    const TempDir& dataDir() const { return dataDir_; }
    Scene& scene();

    // Loads a registered screen and runs frames until it has replaced the current one.
    void loadScreen(std::string_view name, double maxSeconds = 10);

    void runFor(double seconds) { backend_->runFor(seconds); }
    bool runUntil(const std::function<bool()>& condition, double maxSeconds) {
        return backend_->runUntil(condition, maxSeconds);
    }
    // Runs frames until the condition holds, giving up after this much real time: downloads and decodes run on real
    // threads, which the simulated time of the backend races ahead of.
    bool runUntilInRealTime(const std::function<bool()>& condition, double realSeconds);
    // A finger down and up again one frame later, at a screen position in pixels.
    void tap(Vec2 screen, int fingerId = 0);
    // A finger held down for a time, then lifted.
    void hold(Vec2 screen, double seconds, int fingerId = 0);
    void pressBack();
    // Closes the game and starts it again on the same data folder, as a player quitting and coming back does.
    void restart();
    // Presses keys by name ("Tab", "Return", "D"), one frame for all of them, as a keyboard would between frames.
    void pressKeys(std::initializer_list<const char*> names);

    // The screen position of a world point, and of a canvas node's centre.
    Vec2 screenOfWorld(Vec2 world) const;
    Vec2 screenOfNode(const Node& canvasNode) const;

private:
    TempDir dataDir_;
    std::filesystem::path dataFolder_;
    std::uint64_t seed_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<HeadlessBackend> backend_;
    std::unique_ptr<EngineBindings> bindings_;
};

}  // namespace beatfall::testing
