// The play screen's frame: its cost on hard at step 4 with the field full of circles, the heap allocations a
// frame makes once play has settled, the worst frame around opening the pause dialog (drawn, as a player sees
// it), and how fast a whole headless play of the tutorial runs.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "app/AutoPlayer.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/runtime/Engine.h"
#include "game/EngineBindings.h"
#include "level/CameraScript.h"
#include "level/rules/MusicItemListData.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlVideo.h"
#include "play/rules/PauseFlow.h"
#include "screens/PlayScreenLayout.h"

namespace {

std::atomic<std::size_t> allocations{0};

}  // namespace

// Every heap allocation of the program passes here, so a frame's allocations can be counted.
namespace {

void* countedAllocation(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return countedAllocation(size); }
void* operator new[](std::size_t size) { return countedAllocation(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace beatfall {
namespace {

// A play screen on the headless engine with its own data folder and game context, and a perfect player.
class HeadlessPlay {
public:
    HeadlessPlay(const MusicItem& level, int dificaulty, bool isTutorial, int steps, int width = 1080,
                 int height = 1920)
        : folder_(std::filesystem::temp_directory_path() /
                  ("beatfall-bench-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)))),
          engine_(options(folder_, width, height)),
          backend_(engine_),
          bindings_(engine_) {
        CameraScript::setMusicData(level, "", 30000, AutoPlayer::silentClipFor(level), isTutorial, dificaulty);
        registerPlayScreen(engine_);
        auto load = engine_.screens().load(PlayScreenLayout::kScreenName);
        backend_.runUntil([&] { return load->isDone(); }, 10);
        camera_ = PlayScreenLayout::cameraScriptOf(*engine_.screens().current());
        player_ = &AutoPlayer::joinPlayScreen(*engine_.screens().current(), "perfect", steps);
    }
    ~HeadlessPlay() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    HeadlessBackend& backend() { return backend_; }
    Engine& engine() { return engine_; }
    CameraScript& camera() { return *camera_; }
    AutoPlayer& player() { return *player_; }

private:
    static EngineOptions options(const std::filesystem::path& folder, int width, int height) {
        EngineOptions options;
        options.paths.dataDir = folder;
        options.paths.assetsDir = Paths::defaultAssetsDir();
        options.settings = Settings::load(options.paths.assetsDir / "settings.json");
        options.screenWidth = width;
        options.screenHeight = height;
        return options;
    }

    std::filesystem::path folder_;
    Engine engine_;
    HeadlessBackend backend_;
    EngineBindings bindings_;
    CameraScript* camera_ = nullptr;
    AutoPlayer* player_ = nullptr;
};

// Two minutes of beats every 250 ms with a pulse on each: on hard every beat is two circles.
MusicItem denseChart() {
    MusicItem level;
    level.id = 5;
    for (std::int32_t moment = 1000; moment < 118000; moment += 250) level.beatList.push_back(moment);
    level.base1List = level.beatList;
    level.endTime = 120000;
    return level;
}

// Played through steps 1 to 3 once, then shared by the benchmarks that measure step 4.
HeadlessPlay& hardStepFour() {
    static auto play = [] {
        auto made = std::make_unique<HeadlessPlay>(denseChart(), 3, false, 10);
        CameraScript& camera = made->camera();
        made->backend().runUntil([&] { return camera.step == 4 && !camera.isLevelEnded && camera.readClock() > 3000; },
                                 2000);
        return made;
    }();
    return *play;
}

void BM_PlayFrameHardStepFour(benchmark::State& state) {
    HeadlessPlay& play = hardStepFour();
    for (auto _ : state) play.backend().step();
    CameraScript& camera = play.camera();
    state.counters["step"] = camera.step;
    state.counters["pooled"] = static_cast<double>(camera.deacivePool.size());
    state.counters["errors"] = play.player().result().errors;
}
BENCHMARK(BM_PlayFrameHardStepFour)
    ->Iterations(500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_PlayFrameAllocations(benchmark::State& state) {
    HeadlessPlay& play = hardStepFour();
    for (int warm = 0; warm < 120; ++warm) play.backend().step();
    std::size_t counted = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        const std::size_t before = allocations.load(std::memory_order_relaxed);
        play.backend().step();
        counted += allocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(counted) / static_cast<double>(frames);
}
BENCHMARK(BM_PlayFrameAllocations)->Iterations(600);

// `holds` held notes released 20 ms apart, all running to the level's end: the perfect player keeps a finger on
// each, so every lane button judges many fingers and many circles each frame.
MusicItem openHolds(int holds) {
    MusicItem level;
    level.id = 6;
    level.beatList = {500};
    level.endTime = 60000;
    for (int i = 0; i < holds; ++i) {
        level.longBeatList.push_back(1000 + 20 * i);
        level.longBeatList.push_back(level.endTime);
    }
    return level;
}

void BM_PlayFrameOpenHolds(benchmark::State& state) {
    const int holds = static_cast<int>(state.range(0));
    HeadlessPlay play(openHolds(holds), 1, false, 1);
    CameraScript& camera = play.camera();
    const std::int32_t allOpen = 1000 + 20 * holds + 2000;
    play.backend().runUntil([&] { return camera.isStarted && camera.readClock() > allOpen; }, 300);
    for (auto _ : state) play.backend().step();
    state.counters["fingers"] = play.engine().input().touchCount();
}
BENCHMARK(BM_PlayFrameOpenHolds)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Iterations(200)->Unit(benchmark::kMicrosecond);

// One whole frame as the window makes it: the engine's update, then drawing it and presenting it.
double drawnFrameMillis(HeadlessPlay& play, SdlRenderer& renderer, SDL_Renderer* sdl) {
    const auto start = std::chrono::steady_clock::now();
    play.backend().step();
    renderer.draw(play.engine());
    SDL_RenderPresent(sdl);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The back key in the middle of a dense medium play: the frames before it, the frame that opens the pause dialog
// (its views shown and their texts laid out and drawn for the first time), and the frames after it. Each
// iteration is a fresh play screen and a fresh renderer, so nothing of the dialog is ready beforehand. The
// iteration's time is its worst frame.
void pauseDialogOpening(benchmark::State& state, const std::string& driver) {
    constexpr int kFramesAround = 30;
    double worstBefore = 0;
    double opening = 0;
    double worstAfter = 0;
    for (auto _ : state) {
        HeadlessPlay play(denseChart(), 2, false, 10, 540, 960);
        CameraScript& camera = play.camera();
        play.backend().runUntil([&] { return camera.isStarted && camera.readClock() > 4000; }, 60);
        SdlVideoOptions video;
        video.offscreen = true;
        video.vsync = false;
        video.resizable = false;
        video.renderDrivers = {driver};
        video.softwareWithoutDisplay = false;
        std::unique_ptr<SdlVideo> window;
        try {
            window = std::make_unique<SdlVideo>(video);
        } catch (const SdlVideoError& error) {
            state.SkipWithError(error.what());
            return;
        }
        if (window->rendererName() != driver) {
            state.SkipWithError(("renderer " + driver + " not available offscreen").c_str());
            return;
        }
        SdlRenderer renderer(window->renderer(), play.engine().resources());
        // The play as it was being drawn before: its own textures and texts are made.
        for (int frame = 0; frame < 10; ++frame) drawnFrameMillis(play, renderer, window->renderer());

        double before = 0;
        for (int frame = 0; frame < kFramesAround; ++frame) {
            before = std::max(before, drawnFrameMillis(play, renderer, window->renderer()));
        }
        play.engine().input().pressBack();
        const double open = drawnFrameMillis(play, renderer, window->renderer());
        if (camera.pauseFlow == nullptr || !camera.pauseFlow->isPauseDialogShown()) {
            state.SkipWithError("the back key did not open the pause dialog");
            return;
        }
        double after = 0;
        for (int frame = 0; frame < kFramesAround; ++frame) {
            after = std::max(after, drawnFrameMillis(play, renderer, window->renderer()));
        }
        worstBefore = std::max(worstBefore, before);
        opening = std::max(opening, open);
        worstAfter = std::max(worstAfter, after);
        state.SetIterationTime(std::max({before, open, after}) / 1000.0);
    }
    state.counters["worst_before_ms"] = worstBefore;
    state.counters["opening_frame_ms"] = opening;
    state.counters["worst_after_ms"] = worstAfter;
    state.counters["worst_frame_ms"] = std::max({worstBefore, opening, worstAfter});
    state.SetLabel(driver);
}

void BM_PauseDialogOpeningSoftware(benchmark::State& state) { pauseDialogOpening(state, "software"); }
void BM_PauseDialogOpeningOpenGL(benchmark::State& state) { pauseDialogOpening(state, "opengl"); }
BENCHMARK(BM_PauseDialogOpeningSoftware)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PauseDialogOpeningOpenGL)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TutorialHeadlessPlay(benchmark::State& state) {
    std::uint64_t frames = 0;
    for (auto _ : state) {
        HeadlessPlay play(MusicItemListData::getTutorialMusic("آموزش"), 1, true, 0);
        play.backend().runUntil([&] { return play.player().isFinished(); }, 300);
        frames += play.backend().framesSimulated();
        benchmark::DoNotOptimize(play.player().result().score);
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TutorialHeadlessPlay)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace beatfall
