// The timing of a press on the real play screen, headless: every note of a dense chart pressed at its moment plus an
// offset, at several frame rates and through a stalled frame. A press is judged where the circles were when the
// finger came down, so the judgement of each note is the same however the frames fall, and a stall never leaves the
// circles behind the song.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "PlayScreenRun.h"
#include "engine/Settings.h"
#include "engine/audio/Mixer.h"
#include "game/EnginePlayerSettings.h"
#include "level/CircleScript.h"
#include "level/HitTimingBar.h"
#include "level/SizeUtils.h"

namespace beatfall::testing {
namespace {

constexpr double kNoStall = std::numeric_limits<double>::quiet_NaN();
constexpr double kStallSeconds = 0.5;
constexpr std::int32_t kFirstMoment = 1500;
constexpr std::int32_t kSpacing = 150;
constexpr int kNotes = 30;

// Thirty notes 150 ms apart on medium (six lanes), with no size pulses: nothing but the clock moves the circles.
MusicItem denseChart() {
    MusicItem level;
    level.id = 93;
    for (int i = 0; i < kNotes; ++i) level.beatList.push_back(kFirstMoment + kSpacing * i);
    level.endTime = kFirstMoment + kSpacing * kNotes + 1000;
    return level;
}

// What a note's own press did to it.
enum class Judged { None, One, Two };

const char* nameOf(Judged judged) {
    switch (judged) {
        case Judged::One: return "1";
        case Judged::Two: return "2";
        case Judged::None: break;
    }
    return "-";
}

struct ProbeRun {
    std::vector<Judged> judged;  // by note, in chart order
    std::vector<float> laneOf;   // lane x by note
    // After the stall (or at the same song times of a steady run): song ms → (moment → reference y).
    std::map<double, std::map<std::int32_t, float>> positions;
    std::vector<float> barMs;  // the hit-timing bar's marks at the end, newest first
};

struct ProbeOptions {
    double frameSeconds = 1.0 / 60.0;
    bool press = true;
    double pressOffsetMs = 0;
    // One offset for each note in turn (round again past the last), in place of pressOffsetMs.
    std::vector<double> pressOffsetsMs;
    double audioOffsetMs = 0;               // as the build's setting moves the song clock
    std::optional<int> storedOffsetMs;      // the player's own, stored before the game starts
    bool timingBar = false;
    double stallAtMs = kNoStall;     // heard song time before which one frame stalls for half a second
    std::vector<double> recordAtMs;  // song times (ms, as the frames read them) at which to note the positions
};

double pressOffsetOf(const ProbeOptions& options, std::size_t note) {
    if (options.pressOffsetsMs.empty()) return options.pressOffsetMs;
    return options.pressOffsetsMs[note % options.pressOffsetsMs.size()];
}

// Plays the chart with a player that presses only the play button; the probe presses each note's lane itself at the
// instant the song, as heard (without the audio offset), reaches the note's moment plus the note's press offset.
ProbeRun probe(const ProbeOptions& options) {
    const auto storeOffset = [&options](ScreenHarness& harness) {
        if (!options.storedOffsetMs) return;
        EnginePlayerSettings::of(harness.engine()).setAudioOffsetMs(*options.storedOffsetMs);
        harness.restart();  // the player comes back to the game with their offset stored
    };
    PlayScreenRun run(denseChart(), 2, false, "none", 1, options.frameSeconds, storeOffset);
    HeadlessBackend& backend = run.harness.backend();
    CameraScript& camera = *run.camera;
    Engine& engine = run.harness.engine();
    if (options.audioOffsetMs != 0) {
        engine.mixer().applySettings(
            Settings::fromJsonText(R"({"audioOffsetMs": )" + std::to_string(options.audioOffsetMs) + "}", "probe"));
    }
    if (options.timingBar) {
        EnginePlayerSettings::of(engine).setTimingBar(true);
        EnginePlayerSettings::changed(engine);
    }
    const double audioOffsetMs = engine.mixer().audioOffsetMs();
    // Errors are absorbed so that a probe of early or late presses plays on to the end.
    camera.isShieldBoosterEnabled = true;
    camera.shieldRemainingTimeInSecond = 1e6F;

    struct Target {
        CircleScript* circle;
        float x;
        double pressAt;  // heard song ms
        bool pressed = false;
        bool wasFree = false;  // not yet hit when its press went down
        int finger = 0;
        Vec2 screen;
    };
    std::vector<Target> targets;
    std::map<const CircleScript*, std::int32_t> momentShown;  // a pooled circle shows its latest note
    camera.circleReleased = [&](const CameraScript::Release& release) {
        targets.push_back({release.circle, release.x, release.moment + pressOffsetOf(options, targets.size())});
        momentShown[release.circle] = release.moment;
    };

    ProbeRun result;
    const float buttonY = SizeUtils::kButtonHeight / 2.0F - SizeUtils::getScreenSizeInSpace().y / 2.0F;
    int nextFinger = 500;
    bool stalled = std::isnan(options.stallAtMs);
    std::vector<std::pair<int, Vec2>> toLift;
    std::vector<std::size_t> delivered;
    auto heardMs = [&] {
        return camera.audioSource->isPlaying() ? camera.audioSource->time() * 1000.0 - audioOffsetMs : -1.0;
    };
    for (int frame = 0; frame < 200000 && !run.player->isFinished(); ++frame) {
        const double heard = heardMs();
        const bool stallNow = !stalled && heard >= 0 && heard + options.frameSeconds * 1000 >= options.stallAtMs;
        const double next = stallNow ? kStallSeconds : options.frameSeconds;
        for (const auto& [finger, screen] : toLift) backend.touchUp(finger, screen);
        toLift.clear();
        delivered.clear();
        for (std::size_t i = 0; i < targets.size(); ++i) {
            Target& target = targets[i];
            if (!options.press || target.pressed || heard < 0 || target.pressAt > heard + next * 1000) continue;
            target.pressed = true;
            target.finger = nextFinger++;
            target.wasFree = target.circle->note().state == CircleScript::State::NotHited;
            // The press lies between this frame's instant and the next one's; song and input clock run together.
            const double at = backend.instant() + std::max(0.0, target.pressAt - heard) / 1000.0;
            target.screen = run.harness.screenOfWorld({target.x, buttonY});
            backend.touchDown(target.finger, target.screen, at);
            delivered.push_back(i);
        }
        backend.step(next);
        stalled = stalled || stallNow;
        for (std::size_t i : delivered) {
            const Note& note = targets[i].circle->note();
            Judged judged = Judged::None;
            if (targets[i].wasFree && std::isfinite(note.hitAt)) {
                // A progress mark makes a hit worth 13 times its points.
                const std::int32_t points = note.score % 13 == 0 ? note.score / 13 : note.score;
                judged = points == 2 ? Judged::Two : Judged::One;
            }
            result.judged.push_back(judged);
            result.laneOf.push_back(targets[i].x);
            toLift.emplace_back(targets[i].finger, targets[i].screen);
        }
        const double song = camera.audioSource->time() * 1000.0;
        for (double at : options.recordAtMs) {
            if (std::abs(song - at) > 0.01) continue;
            std::map<std::int32_t, float>& where = result.positions[at];
            for (const auto& [circle, moment] : momentShown) {
                if (circle->note().isStarted) where[moment] = circle->note().position.y;
            }
        }
    }
    EXPECT_TRUE(run.player->isFinished());
    if (options.timingBar) {
        const Node* bar = run.harness.scene().world().find("HitTiming");
        if (bar != nullptr && bar->getComponent<HitTimingBar>() != nullptr)
            result.barMs = bar->getComponent<HitTimingBar>()->recentMs();
    }
    if (options.press) {
        EXPECT_EQ(result.judged.size(), static_cast<std::size_t>(kNotes));
    }
    return result;
}

std::string describe(const std::vector<Judged>& judged) {
    std::string text;
    for (Judged one : judged) text += nameOf(one);
    return text;
}

// Notes with no other note in their lane within the whole window (−53 ms to +634 ms) before or after them: their
// own press is the only one that can reach them.
std::vector<bool> isolatedNotes(const ProbeRun& run) {
    constexpr int kWindowNotes = 700 / kSpacing + 1;
    std::vector<bool> isolated(run.laneOf.size(), true);
    for (std::size_t i = 0; i < run.laneOf.size(); ++i) {
        for (std::size_t j = 0; j < run.laneOf.size(); ++j) {
            const auto apart = i > j ? i - j : j - i;
            if (i != j && apart <= static_cast<std::size_t>(kWindowNotes) && run.laneOf[i] == run.laneOf[j])
                isolated[i] = false;
        }
    }
    return isolated;
}

struct OffsetCase {
    const char* name;
    double offsetMs;
    Judged expected;
};

// At step 1 the box of a tap note overlaps the buttons from 52.6 ms before its moment to 633.1 ms after it and scores
// 2 until 211.3 ms after it; a circle reaches the buttons up to 1 ms after its moment (the look-ahead is whole
// milliseconds). Every offset lies at least 1.5 ms inside or outside an edge.
class TimingProbe : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(TimingProbe, EveryNoteIsJudgedAlikeAtEveryFrameRateAndThroughAStall) {
    const OffsetCase& offset = GetParam();
    ProbeOptions options;
    options.pressOffsetMs = offset.offsetMs;
    options.frameSeconds = 1.0 / 1000.0;
    const ProbeRun reference = probe(options);
    const std::vector<bool> isolated = isolatedNotes(reference);
    int checked = 0;
    for (std::size_t i = 0; i < reference.judged.size(); ++i) {
        if (!isolated[i]) continue;
        ++checked;
        EXPECT_EQ(nameOf(reference.judged[i]), std::string(nameOf(offset.expected))) << "note " << i;
    }
    EXPECT_GE(checked, 3) << "too few notes alone in their lane to tell what a press is worth";

    for (double frameSeconds : {1.0 / 144.0, 1.0 / 60.0}) {
        options.frameSeconds = frameSeconds;
        EXPECT_EQ(describe(probe(options).judged), describe(reference.judged)) << "frames of " << frameSeconds << " s";
    }
    options.stallAtMs = kFirstMoment + kSpacing * 10;
    EXPECT_EQ(describe(probe(options).judged), describe(reference.judged))
        << "a half-second stall at 60 frames a second";
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, TimingProbe,
    ::testing::Values(OffsetCase{"early80", -80, Judged::None}, OffsetCase{"early56", -56, Judged::None},
                      OffsetCase{"early50", -50, Judged::Two}, OffsetCase{"onTheMoment", 0, Judged::Two},
                      OffsetCase{"late150", 150, Judged::Two}, OffsetCase{"late209", 209, Judged::Two},
                      OffsetCase{"late214", 214, Judged::One}, OffsetCase{"late400", 400, Judged::One},
                      OffsetCase{"late630", 630, Judged::One}, OffsetCase{"late640", 640, Judged::None}),
    [](const auto& info) { return std::string(info.param.name); });

// After a frame that took half a second every circle on the field is where a steady run has it at the same song
// time: the circles that were falling, and those due during the stall (released in the frames after it).
TEST(TimingProbeStall, AfterAHalfSecondStallEveryCircleIsWhereASteadyRunHasIt) {
    const double stallAt = kFirstMoment + kSpacing * 10;
    // Song times on the 60 Hz grid just after the stall and once the circles due during it are all out.
    const double frameMs = 1000.0 / 60.0;
    const double afterStall = std::ceil((stallAt + kStallSeconds * 1000) / frameMs) * frameMs;
    ProbeOptions options;
    options.press = false;
    options.recordAtMs = {afterStall + frameMs, afterStall + 10 * frameMs};
    options.stallAtMs = stallAt;
    const ProbeRun stalled = probe(options);
    options.stallAtMs = kNoStall;
    const ProbeRun steady = probe(options);

    for (double at : options.recordAtMs) {
        SCOPED_TRACE(at);
        ASSERT_TRUE(stalled.positions.count(at) && steady.positions.count(at));
        const auto& where = stalled.positions.at(at);
        const auto& expected = steady.positions.at(at);
        ASSERT_GE(where.size(), 5U);
        for (const auto& [moment, y] : where) {
            ASSERT_TRUE(expected.count(moment)) << "the circle of " << moment << " ms is not in the steady run";
            EXPECT_NEAR(y, expected.at(moment), 1e-3) << "the circle of " << moment << " ms";
        }
    }
    // Once the circles due during the stall are all out, the field is the steady run's.
    EXPECT_EQ(stalled.positions.at(options.recordAtMs.back()).size(),
              steady.positions.at(options.recordAtMs.back()).size());
}

// The player's audio offset moves the song clock, and the judgement with it: a press on the beat as heard counts as
// that much later.
struct AudioOffsetCase {
    const char* name;
    double audioOffsetMs;
    double pressOffsetMs;
    Judged expected;
    bool stored = false;  // the player's stored offset rather than the build's setting
};

class TimingProbeAudioOffset : public ::testing::TestWithParam<AudioOffsetCase> {};

TEST_P(TimingProbeAudioOffset, MovesTheJudgementByItsAmount) {
    ProbeOptions options;
    if (GetParam().stored) {
        options.storedOffsetMs = static_cast<int>(GetParam().audioOffsetMs);
    } else {
        options.audioOffsetMs = GetParam().audioOffsetMs;
    }
    options.pressOffsetMs = GetParam().pressOffsetMs;
    const ProbeRun run = probe(options);
    const std::vector<bool> isolated = isolatedNotes(run);
    int checked = 0;
    for (std::size_t i = 0; i < run.judged.size(); ++i) {
        if (!isolated[i]) continue;
        ++checked;
        EXPECT_EQ(nameOf(run.judged[i]), std::string(nameOf(GetParam().expected))) << "note " << i;
    }
    EXPECT_GE(checked, 3);
}

INSTANTIATE_TEST_SUITE_P(Offsets, TimingProbeAudioOffset,
                         ::testing::Values(AudioOffsetCase{"noneEarly", 0, -70, Judged::None},
                                           AudioOffsetCase{"plus40BringsAnEarlyPressIn", 40, -70, Judged::Two},
                                           AudioOffsetCase{"noneLate", 0, 190, Judged::Two},
                                           AudioOffsetCase{"plus40MakesALatePressWorthOne", 40, 190, Judged::One},
                                           AudioOffsetCase{"minus40BringsALatePressBack", -40, 240, Judged::Two},
                                           AudioOffsetCase{"storedPlus40BringsAnEarlyPressIn", 40, -70, Judged::Two, true},
                                           AudioOffsetCase{"storedPlus40MakesALatePressWorthOne", 40, 190, Judged::One,
                                                           true},
                                           AudioOffsetCase{"storedMinus40BringsALatePressBack", -40, 240, Judged::Two,
                                                           true},
                                           AudioOffsetCase{"storedMinus60LeavesAnEarlyPressOut", -60, 0, Judged::None,
                                                           true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hit-timing bar shows each hit as early or late as the press was, to the millisecond, at 60 frames a second:
// every press here hits its own note alone (the offsets are too small to reach a neighbour in the lane).
TEST(TimingProbeBar, ShowsEachPressAtItsOwnOffset) {
    ProbeOptions options;
    options.timingBar = true;
    options.pressOffsetsMs = {-45, 12.5, 0, 37, -20, 88, 5.25, -8};
    const ProbeRun run = probe(options);
    for (std::size_t note = 0; note < run.judged.size(); ++note) {
        EXPECT_NE(run.judged[note], Judged::None) << "note " << note;
    }
    ASSERT_EQ(run.barMs.size(), static_cast<std::size_t>(HitTimingBar::kMarks));
    for (std::size_t age = 0; age < run.barMs.size(); ++age) {
        const std::size_t note = kNotes - 1 - age;
        EXPECT_NEAR(run.barMs[age], pressOffsetOf(options, note), 1.0) << "note " << note;
    }
}

}  // namespace
}  // namespace beatfall::testing
