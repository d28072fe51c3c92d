// The play screen's frame: its cost on hard at step 4 with the field full of circles, the heap allocations a
// frame makes once play has settled, how fast a whole headless play of the tutorial runs, how far from the press a
// press is judged, and how far circles drift from the song after a stalled frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "HeadlessPlay.h"
#include "app/AutoPlayer.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/runtime/Engine.h"
#include "game/EngineBindings.h"
#include "game/EnginePlayerSettings.h"
#include "level/CameraScript.h"
#include "level/CircleScript.h"
#include "level/HitTimingBar.h"
#include "level/SizeUtils.h"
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

// Hard, played through steps 1 to 3.
std::unique_ptr<HeadlessPlay> playToStepFour() {
    auto made = std::make_unique<HeadlessPlay>(denseChart(), 3, false, 10);
    CameraScript& camera = made->camera();
    made->backend().runUntil([&] { return camera.currentStep() == 4 && !camera.hasLevelEnded() && camera.readClock() > 3000; },
                             2000);
    return made;
}

// Played through steps 1 to 3 once, then shared by the benchmarks that measure step 4.
HeadlessPlay& hardStepFour() {
    static const std::unique_ptr<HeadlessPlay> play = playToStepFour();
    return *play;
}

void BM_PlayFrameHardStepFour(benchmark::State& state) {
    HeadlessPlay& play = hardStepFour();
    for (auto _ : state) play.backend().step();
    CameraScript& camera = play.camera();
    state.counters["step"] = camera.currentStep();
    state.counters["pooled"] = static_cast<double>(camera.circlePool().size());
    state.counters["errors"] = play.player().result().errors;
}
BENCHMARK(BM_PlayFrameHardStepFour)
    ->Iterations(500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// Heap allocations per frame of `play` after a warm-up, as the counter "allocs_per_frame".
void countAllocationsPerFrame(benchmark::State& state, HeadlessPlay& play) {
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

void BM_PlayFrameAllocations(benchmark::State& state) {
    HeadlessPlay& play = hardStepFour();
    countAllocationsPerFrame(state, play);
}
BENCHMARK(BM_PlayFrameAllocations)->Iterations(600);

// The same with the player's hit-timing bar on: each hit's mark and milliseconds move, still without the heap.
void BM_PlayFrameAllocationsWithTimingBar(benchmark::State& state) {
    // A play of its own, measured over the same frames of step 4 as the one without the bar.
    const std::unique_ptr<HeadlessPlay> own = playToStepFour();
    HeadlessPlay& play = *own;
    EnginePlayerSettings::of(play.engine()).setTimingBar(true);
    EnginePlayerSettings::changed(play.engine());
    countAllocationsPerFrame(state, play);
    state.counters["marks"] = static_cast<double>(
        play.engine().screens().current()->world().find("HitTiming")->getComponent<HitTimingBar>()->recentMs().size());
}
BENCHMARK(BM_PlayFrameAllocationsWithTimingBar)->Iterations(600);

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
    play.backend().runUntil([&] { return camera.hasStarted() && camera.readClock() > allOpen; }, 300);
    for (auto _ : state) play.backend().step();
    state.counters["fingers"] = play.engine().input().touchCount();
}
BENCHMARK(BM_PlayFrameOpenHolds)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Iterations(200)->Unit(benchmark::kMicrosecond);

// Forty notes 150 ms apart on medium, without size pulses: only the clock moves the circles.
MusicItem timingChart() {
    MusicItem level;
    level.id = 7;
    for (std::int32_t moment = 1500; moment < 1500 + 40 * 150; moment += 150) level.beatList.push_back(moment);
    level.endTime = level.beatList.back() + 1000;
    return level;
}

// A tap note's reference point when its drawn circle reaches the top of the buttons: where the look-ahead puts it at
// its moment.
float heightAtMoment() {
    return -SizeUtils::getScreenSizeInSpace().y / 2.0F + SizeUtils::kButtonHeight +
           SizeUtils::getCircleCenterOffset().y;
}

// World units a circle falls per millisecond of song at step 1.
constexpr double kFallPerMs = CameraScript::kStartSpeed / 1000.0;

// Presses every note of the timing chart at its moment plus a phase that walks through the frame (0 to 180 ms late,
// all worth 2), at an exact instant between frames, and measures how far from the press the song time lies at
// which the circle would stand where it was judged: the song time of the judgement.
void BM_JudgementError(benchmark::State& state) {
    const double frameSeconds = 1.0 / static_cast<double>(state.range(0));
    double worst = 0;
    int judged = 0;
    for (auto _ : state) {
        HeadlessPlay play(timingChart(), 2, false, 1, "none", frameSeconds);
        CameraScript& camera = play.camera();
        camera.isShieldBoosterEnabled = true;
        camera.shieldRemainingTimeInSecond = 1e6F;
        struct Target {
            CircleScript* circle;
            float x;
            std::int32_t moment;
            double pressAt;
            bool pressed;
        };
        std::vector<Target> targets;
        camera.circleReleased = [&](const CameraScript::Release& release) {
            const double phase = static_cast<double>((targets.size() * 37) % 180);
            targets.push_back({release.circle, release.x, release.moment, release.moment + phase, false});
        };
        const float buttonY = SizeUtils::kButtonHeight / 2.0F - SizeUtils::getScreenSizeInSpace().y / 2.0F;
        std::vector<std::size_t> delivered;
        int finger = 1000;
        for (int frame = 0; frame < 100000 && !play.player().isFinished(); ++frame) {
            const double song = camera.audioSource->isPlaying() ? camera.audioSource->time() * 1000.0 : -1.0;
            delivered.clear();
            for (std::size_t i = 0; i < targets.size(); ++i) {
                Target& target = targets[i];
                if (target.pressed || song < 0 || target.pressAt > song + frameSeconds * 1000.0) continue;
                target.pressed = true;
                const Vec2 screen = play.engine().camera().worldToScreen({target.x, buttonY});
                play.backend().touchDown(finger, screen,
                                         play.backend().instant() + std::max(0.0, target.pressAt - song) / 1000.0);
                play.backend().touchUp(finger++, screen, play.backend().instant() + frameSeconds);
                delivered.push_back(i);
            }
            play.backend().step();
            for (std::size_t i : delivered) {
                const Note& note = targets[i].circle->note();
                if (!std::isfinite(note.hitAt)) continue;
                const double judgedSong = targets[i].moment + (heightAtMoment() - note.yAt(note.hitAt)) / kFallPerMs;
                worst = std::max(worst, std::abs(judgedSong - targets[i].pressAt));
                ++judged;
            }
        }
    }
    state.counters["judgementErrorMaxMs"] = worst;
    state.counters["judged"] = judged;
}
BENCHMARK(BM_JudgementError)->Arg(60)->Arg(144)->Iterations(1)->Unit(benchmark::kMillisecond);

// The circles on the field ten frames after a half-second stall, against a steady run at the same song time: the
// worst distance between them, in milliseconds of fall.
std::map<std::int32_t, float> fieldAfter(bool stall, double songMs) {
    constexpr double kFrame = 1.0 / 60.0;
    HeadlessPlay play(timingChart(), 2, false, 1, "none", kFrame);
    CameraScript& camera = play.camera();
    // Every circle is missed: the shield absorbs the errors so that the play goes on.
    camera.isShieldBoosterEnabled = true;
    camera.shieldRemainingTimeInSecond = 1e6F;
    std::map<const CircleScript*, std::int32_t> shown;
    camera.circleReleased = [&](const CameraScript::Release& release) { shown[release.circle] = release.moment; };
    bool stalled = !stall;
    for (int frame = 0; frame < 100000; ++frame) {
        const double song = camera.audioSource->time() * 1000.0;
        if (std::abs(song - songMs) < 0.01) break;
        if (!stalled && camera.audioSource->isPlaying() && song + kFrame * 1000.0 >= 3000.0) {
            play.backend().step(0.5);
            stalled = true;
            continue;
        }
        play.backend().step();
    }
    std::map<std::int32_t, float> where;
    for (const auto& [circle, moment] : shown) {
        if (circle->note().isStarted) where[moment] = circle->note().position.y;
    }
    return where;
}

void BM_StallDrift(benchmark::State& state) {
    const double frameMs = 1000.0 / 60.0;
    const double songMs = std::ceil(3500.0 / frameMs) * frameMs + 10 * frameMs;
    double worst = 0;
    int compared = 0;
    for (auto _ : state) {
        const std::map<std::int32_t, float> stalled = fieldAfter(true, songMs);
        const std::map<std::int32_t, float> steady = fieldAfter(false, songMs);
        for (const auto& [moment, y] : steady) {
            const auto found = stalled.find(moment);
            if (found == stalled.end()) continue;
            worst = std::max(worst, std::abs(found->second - y) / kFallPerMs);
            ++compared;
        }
    }
    state.counters["circles"] = compared;
    state.counters["stallDriftMs"] = worst;
}
BENCHMARK(BM_StallDrift)->Iterations(1)->Unit(benchmark::kMillisecond);

// Only the play is timed: opening the play screen (and its sounds' decodes) and removing its data folder are not.
void BM_TutorialHeadlessPlay(benchmark::State& state) {
    std::uint64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto play = std::make_unique<HeadlessPlay>(MusicItemListData::getTutorialMusic("آموزش"), 1, true, 0);
        const std::uint64_t framesBefore = play->backend().framesSimulated();
        state.ResumeTiming();
        play->backend().runUntil([&] { return play->player().isFinished(); }, 300);
        frames += play->backend().framesSimulated() - framesBefore;
        benchmark::DoNotOptimize(play->player().result().score);
        state.PauseTiming();
        play.reset();
        state.ResumeTiming();
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TutorialHeadlessPlay)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace beatfall
