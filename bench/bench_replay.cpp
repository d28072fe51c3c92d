// Judging replays again on the play's rules alone: how many a core judges a second, for a two-minute song played
// perfectly over five steps on easy (the fifth after the final prompt's press).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Random.h"
#include "level/rules/MusicItem.h"
#include "play/rules/ReplayFile.h"
#include "play/rules/ReplayJudge.h"
#include "play/rules/ReplayRecorder.h"
#include "play/rules/RulesPlay.h"

namespace beatfall {
namespace {

constexpr std::int32_t kSongMs = 120'000;

// A beat every 400 ms, a double every 4 s, a 600 ms hold every 6 s, a colour change every 10 s.
std::string levelJson() {
    MusicItem level;
    level.id = 12;
    level.endTime = kSongMs;
    level.primarryStarterBeat = {500, 1000, 1500, 2000};
    for (std::int32_t at = 2400; at < kSongMs - 2000; at += 400) {
        if (at % 6000 == 0) {
            level.longBeatList.push_back(at);
            level.longBeatList.push_back(at + 600);
            continue;
        }
        level.beatList.push_back(at);
        if (at % 4000 == 0) level.beatList.push_back(at);
    }
    for (std::int32_t at = 10'000; at < kSongMs; at += 10'000) level.changeColorSlowList.push_back(at);
    return level.toJson();
}

Replay::Event choice(Replay::ChoiceKind kind, std::uint16_t step) {
    return {0, Replay::EventKind::Choice, static_cast<std::uint8_t>(kind), step};
}

Replay baseReplay(const std::string& json) {
    Replay replay;
    replay.levelId = 12;
    replay.levelHash = ReplayFile::hashOfLevel(json);
    replay.difficulty = 1;
    replay.randomState = Random(11).state();
    replay.audioMicros = (kSongMs + 1000) * 1000LL;
    replay.frameSeconds = 1.0 / 60.0;
    replay.events = {choice(Replay::ChoiceKind::PlayButton, 1), choice(Replay::ChoiceKind::PlayButton, 5)};
    return replay;
}

// A perfect play: the circles' lanes come from a first pass that allows every error (the lanes never depend on
// the presses), then a press at each moment and a lift a frame later or at the hold's end.
std::vector<std::uint8_t> perfectReplay(const std::string& json) {
    const MusicItem level = MusicItem::fromJson(json);
    const Replay lanes = baseReplay(json);
    ErrorAllowance::Amounts everyError;
    everyError.byLevel.fill(1'000'000);
    std::vector<Replay::Event> presses;
    RulesPlay pass(level, lanes, everyError);
    pass.circleReleased = [&](const RulesPlay::Release& release) {
        const auto step = static_cast<std::uint16_t>(release.step);
        const auto lane = static_cast<std::uint8_t>(release.lane);
        const std::int64_t lift = release.holdEnd > 0 ? release.holdEnd : release.moment + 16;
        presses.push_back({release.moment * 1000LL, Replay::EventKind::Press, lane, step});
        presses.push_back({lift * 1000LL, Replay::EventKind::Lift, lane, step});
    };
    pass.run();
    Replay perfect = baseReplay(json);
    perfect.events.insert(perfect.events.end(), presses.begin(), presses.end());
    ReplayRecorder::putInClockOrder(perfect.events);
    return ReplayFile::write(perfect);
}

void judgeTwoMinuteFiveStepPlay(benchmark::State& state) {
    const std::string json = levelJson();
    const std::vector<std::uint8_t> replay = perfectReplay(json);
    PlayOutcome outcome;
    for (auto _ : state) {
        outcome = ReplayJudge::judge(json, replay);
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["replays/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["steps"] = outcome.stepsPlayed;
    state.counters["misses"] = outcome.misses;
    state.counters["score"] = static_cast<double>(outcome.score);
    state.counters["bytes"] = static_cast<double>(replay.size());
}
BENCHMARK(judgeTwoMinuteFiveStepPlay)->Unit(benchmark::kMicrosecond);

// The same with the level read once, as a score server judging many plays of one song may.
void judgeTwoMinuteFiveStepPlayOfALevelReadOnce(benchmark::State& state) {
    const std::string json = levelJson();
    const std::vector<std::uint8_t> replay = perfectReplay(json);
    const ReplayJudge judge(json);
    PlayOutcome outcome;
    for (auto _ : state) {
        outcome = judge.judgeFile(replay);
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["replays/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["score"] = static_cast<double>(outcome.score);
}
BENCHMARK(judgeTwoMinuteFiveStepPlayOfALevelReadOnce)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace beatfall


