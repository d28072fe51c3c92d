// The play screen's frame: its cost on hard at step 4 with the field full of circles, the heap allocations a
// frame makes once play has settled, and how fast a whole headless play of the tutorial runs.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "HeadlessPlay.h"
#include "app/AutoPlayer.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/runtime/Engine.h"
#include "game/EngineBindings.h"
#include "level/CameraScript.h"
#include "level/rules/MusicItemListData.h"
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
