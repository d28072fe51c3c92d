/*
 * Owns an engine, the headless backend that steps it and the bindings that tie the game to it, and
 * turns player actions into input followed by frames. Input is queued on the backend or engine
 * first and takes effect when the backend steps, so each action here ends with at least one step.
 * A restart replaces all three objects over the same data folder.
 */
#include "support/ScreenHarness.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace beatfall::testing {

namespace {

EngineOptions optionsFor(const std::filesystem::path& dataFolder, std::uint64_t seed) {
    EngineOptions options;
    options.paths.dataDir = dataFolder;
    options.paths.assetsDir = Paths::defaultAssetsDir();
    options.settings = Settings::load(options.paths.assetsDir / "settings.json");
    options.seed = seed;
    options.screenWidth = 1080;
    options.screenHeight = 1920;
    return options;
}

}  // namespace

ScreenHarness::ScreenHarness(std::uint64_t seed, double stepSeconds) : ScreenHarness(seed, stepSeconds, {}) {}

// An empty folder picks the temporary one. The engine is built from the member dataFolder_, not
// from the parameter, which may already have been moved from; the backend and bindings then need
// the finished engine.
ScreenHarness::ScreenHarness(std::uint64_t seed, double stepSeconds, std::filesystem::path dataFolder)
    : dataFolder_(dataFolder.empty() ? dataDir_.path() / "data" : std::move(dataFolder)),
      seed_(seed),
      engine_(std::make_unique<Engine>(optionsFor(dataFolder_, seed))),
      backend_(std::make_unique<HeadlessBackend>(*engine_, stepSeconds)),
      bindings_(std::make_unique<EngineBindings>(*engine_)) {}

// The step length is read before the backend goes. Bindings and backend refer to the engine, so
// they are destroyed before it, and the old engine is gone before a new one opens the folder.
// References taken earlier from engine(), backend(), context() or scene() dangle afterwards.
void ScreenHarness::restart() {
    const std::uint64_t seed = seed_;
    const double step = backend_->stepSeconds();
    bindings_.reset();
    backend_.reset();
    engine_.reset();
    engine_ = std::make_unique<Engine>(optionsFor(dataFolder_, seed));
    backend_ = std::make_unique<HeadlessBackend>(*engine_, step);
    bindings_ = std::make_unique<EngineBindings>(*engine_);
}

Scene& ScreenHarness::scene() {
    Scene* current = engine_->screens().current();
    if (current == nullptr) throw std::logic_error("no screen is loaded");
    return *current;
}

void ScreenHarness::loadScreen(std::string_view name, double maxSeconds) {
    auto load = engine_->screens().load(name);
    // A load that runs out of time and one that finishes as failed both end in the exception.
    if (!backend_->runUntil([&] { return load->isDone(); }, maxSeconds) || load->failed()) {
        throw std::runtime_error("screen " + std::string(name) + " did not load");
    }
}

void ScreenHarness::tap(Vec2 screen, int fingerId) {
    backend_->touchDown(fingerId, screen);
    // This frame lets the game see the finger down before it lifts.
    backend_->step();
    backend_->touchUp(fingerId, screen);
    backend_->step();
}

void ScreenHarness::hold(Vec2 screen, double seconds, int fingerId) {
    backend_->touchDown(fingerId, screen);
    backend_->runFor(seconds);
    backend_->touchUp(fingerId, screen);
    backend_->step();
}

void ScreenHarness::pressBack() {
    backend_->pressBack();
    backend_->step();
}

void ScreenHarness::pressKeys(std::initializer_list<const char*> names) {
    for (const char* name : names) engine_->input().pressKey(name);
    backend_->step();
}

Vec2 ScreenHarness::screenOfWorld(Vec2 world) const { return engine_->camera().worldToScreen(world); }

Vec2 ScreenHarness::screenOfNode(const Node& canvasNode) const {
    return engine_->canvas().canvasToScreen(engine_->canvas().positionOf(canvasNode));
}

// The condition is tested before the clock, so one that already holds returns true without running
// a frame. Each pass simulates 1/60 s and sleeps at least 0.3 ms for the worker threads: 2 real
// seconds allow about 6,667 passes, or roughly 111 simulated seconds at most.
bool ScreenHarness::runUntilInRealTime(const std::function<bool()>& condition, double realSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        runFor(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
}

}  // namespace beatfall::testing
