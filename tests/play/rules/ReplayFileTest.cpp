/*
 * Checks that a replay survives being written to bytes and read back, that damaged or impossible
 * ones are refused with the right reason, and that judging one plays its events against a level.
 * sampleReplay gives a valid replay that the file tests copy and spoil one detail at a time, while
 * replayOf builds a short play of kLevel for the judge. A refusal arrives as a thrown
 * ReplayRefusal, so several tests catch it and compare its reason.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "level/rules/MusicItem.h"
#include "play/rules/ReplayFile.h"
#include "play/rules/ReplayJudge.h"
#include "play/rules/ReplayRefusal.h"
#include "support/LogCapture.h"

namespace beatfall {
namespace {

using Reason = ReplayRefusal::Reason;
using Kind = Replay::EventKind;

Replay sampleReplay() {
    Replay replay;
    replay.levelId = 12;
    replay.levelHash = ReplayFile::hashOfLevel("{\"id\":12}");
    replay.difficulty = 3;
    replay.boosters = Replay::kShieldBooster | Replay::kErrorBooster;
    replay.randomState = Random(7).state();
    replay.paletteIndex = 4;
    replay.offsetMs = -35;
    replay.audioMicros = 120'000'000;
    replay.frameSeconds = 1.0 / 60.0;
    replay.gameVersion = "beatfall";
    const auto choice = [](Replay::ChoiceKind kind) { return static_cast<std::uint8_t>(kind); };
    // Other tests spoil these events by index: 1 and 3 are a press and a lift in step 1, 4 is the
    // last event of that step and 6 belongs to step 2. A new event belongs at the end, or those
    // indices must move with it. Times may repeat, and they start over with a new step, which may
    // skip a number, as from 2 to 4.
    replay.events = {{0, Kind::Choice, choice(Replay::ChoiceKind::PlayButton), 1},
                     {8'275'000, Kind::Press, 2, 1},
                     {8'275'000, Kind::Press, 5, 1},
                     {8'283'333, Kind::Lift, 2, 1},
                     {119'999'999, Kind::Lift, 5, 1},
                     // a new step starts its song clock again
                     {120, Kind::Press, 6, 2},
                     {64'000'000, Kind::Choice, choice(Replay::ChoiceKind::ResumeWithCoins), 2},
                     {0, Kind::Choice, choice(Replay::ChoiceKind::PlayButton), 4},
                     {1'000, Kind::Choice, choice(Replay::ChoiceKind::EndGame), 4}};
    return replay;
}

TEST(ReplayFile, ReadsBackWhatItWroteInAFewBytesAnEvent) {
    const Replay replay = sampleReplay();
    const std::vector<std::uint8_t> bytes = ReplayFile::write(replay);
    EXPECT_EQ(ReplayFile::read(bytes), replay);

    Replay dense = replay;
    dense.events.clear();
    // Four minutes of a press and a lift on every lane ten times a second.
    for (std::int64_t at = 0; at < 240'000'000; at += 100'000) {
        // One press per 100 ms with the lanes in turn: 0 is lane 1, 500'000 is lane 6 and 600'000
        // is lane 1 again. The lift comes 16'667 later, well before the next press, which keeps
        // the times in order.
        dense.events.push_back({at, Kind::Press, static_cast<std::uint8_t>(1 + at / 100'000 % 6), 1});
        dense.events.push_back({at + 16'667, Kind::Lift, static_cast<std::uint8_t>(1 + at / 100'000 % 6), 1});
    }
    // The last lift is at 239'916'667, so the song has to be made longer than the sample's 120 s.
    dense.audioMicros = 240'100'000;
    const std::size_t size = ReplayFile::write(dense).size();
    EXPECT_LE(size, 100'000U);
    // Taking off the small sample's size removes roughly the fixed part of the file; the rest is
    // shared among 4'800 events.
    EXPECT_LE(static_cast<double>(size - bytes.size()) / static_cast<double>(dense.events.size()), 10.0);
}

struct DamagedCase {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    Reason reason;
};

class DamagedReplay : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedReplay, IsRefusedWithItsReason) {
    std::vector<std::uint8_t> bytes = ReplayFile::write(sampleReplay());
    GetParam().damage(bytes);
    try {
        ReplayFile::read(bytes);
        FAIL() << "read a replay that is " << GetParam().name;
    } catch (const ReplayRefusal& refusal) {
        EXPECT_EQ(refusal.reason(), GetParam().reason) << refusal.what();
    }
}

// The first bytes are judged before the rest: a wrong start gives NotAReplay and a 2 in byte 4
// gives NewerVersion, not Damaged. Other changes, such as a flipped bit, a lost half or one extra
// byte, come out as Damaged.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedReplay,
    ::testing::Values(
        DamagedCase{"empty", [](auto& bytes) { bytes.clear(); }, Reason::NotAReplay},
        DamagedCase{"a text file", [](auto& bytes) { bytes.assign({'{', '"', 'a', '"', '}'}); }, Reason::NotAReplay},
        DamagedCase{"of a newer version", [](auto& bytes) { bytes[4] = 2; }, Reason::NewerVersion},
        DamagedCase{"cut short", [](auto& bytes) { bytes.resize(bytes.size() / 2); }, Reason::Damaged},
        DamagedCase{"cut after its header", [](auto& bytes) { bytes.resize(6); }, Reason::Damaged},
        DamagedCase{"with a byte changed", [](auto& bytes) { bytes[bytes.size() / 2] ^= 0x10; }, Reason::Damaged},
        DamagedCase{"with a byte too many", [](auto& bytes) { bytes.push_back(0); }, Reason::Damaged}),
    [](const auto& info) {
        std::string name = info.param.name;
        // Test names cannot hold spaces, so "cut short" becomes cut_short.
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        return name;
    });

// A refusal the checksum cannot catch: a replay written whole whose contents no play can have.
void expectRefused(const Replay& replay, Reason reason) {
    try {
        ReplayFile::read(ReplayFile::write(replay));
        FAIL() << "read a replay that should be refused";
    } catch (const ReplayRefusal& refusal) {
        EXPECT_EQ(refusal.reason(), reason) << refusal.what();
    }
}

TEST(ReplayFile, RefusesEventsNoPlayCanHave) {
    Replay beyond = sampleReplay();
    // Event 4 ends step 1, so moving it later keeps the times in order and only the song's end is
    // overstepped.
    beyond.events[4].atMicros = beyond.audioMicros + 1;
    expectRefused(beyond, Reason::BeyondSong);
    // Fast play's step 1 runs its clock ahead of the audio (a 120 s clip some 22 times): later steps do not.
    Replay fast = sampleReplay();
    fast.boosters = Replay::kFastBooster;
    fast.events[4].atMicros = fast.audioMicros * 20;
    EXPECT_EQ(ReplayFile::read(ReplayFile::write(fast)), fast);
    fast.events[4].atMicros = fast.audioMicros * 23;
    expectRefused(fast, Reason::BeyondSong);
    Replay fastLater = sampleReplay();
    fastLater.boosters = Replay::kFastBooster;
    fastLater.events[6].atMicros = fastLater.audioMicros + 1;  // in step 2
    expectRefused(fastLater, Reason::BeyondSong);

    Replay noLane = sampleReplay();
    noLane.events[1].lane = 7;
    expectRefused(noLane, Reason::BadField);

    Replay difficulty = sampleReplay();
    difficulty.difficulty = 4;
    expectRefused(difficulty, Reason::BadField);

    Replay backwards = sampleReplay();
    std::swap(backwards.events[1], backwards.events[3]);
    // The lift at 8'283'333 now comes before presses at 8'275'000. The writer itself refuses this,
    // so no bytes are made to read.
    EXPECT_THROW(ReplayFile::write(backwards), ReplayRefusal);
}

// Two seconds of three beats after a count-in.
constexpr const char* kLevel =
    R"({"id":12,"beatList":[1500,2000,2500],"endTime":4000,"primarryStarterBeat":[500,1000]})";

TEST(ReplayJudge, RefusesAReplayOfAnotherLevel) {
    Replay replay = sampleReplay();
    // The id is the same 12, so the differing hash of the level's text is what gives the replay
    // away.
    replay.levelHash = ReplayFile::hashOfLevel(R"({"id":12,"beatList":[1500],"endTime":4000})");
    try {
        ReplayJudge::judge(kLevel, ReplayFile::write(replay));
        FAIL() << "judged a replay of another level";
    } catch (const ReplayRefusal& refusal) {
        EXPECT_EQ(refusal.reason(), Reason::OtherLevel) << refusal.what();
    }
}

Replay replayOf(std::vector<Replay::Event> events, std::int32_t difficulty = 1) {
    Replay replay;
    replay.levelId = 12;
    // Must be the hash of the text the judge gets, or the replay is refused as one of another
    // level.
    replay.levelHash = ReplayFile::hashOfLevel(kLevel);
    replay.difficulty = difficulty;
    replay.randomState = Random(3).state();
    replay.audioMicros = 5'000'000;
    replay.frameSeconds = 1.0 / 60.0;
    replay.events = std::move(events);
    return replay;
}

constexpr Replay::Event kPlayButton{0, Kind::Choice, static_cast<std::uint8_t>(Replay::ChoiceKind::PlayButton), 1};

TEST(ReplayJudge, APlayNeverStartedPlaysNothingAndAnUntouchedOneMissesEveryCircle) {
    // Without the play button no step starts, so the outcome equals a default one.
    EXPECT_EQ(ReplayJudge::judge(kLevel, ReplayFile::write(replayOf({}))), PlayOutcome{});

    // Ending at 3.9 s comes after the last beat at 2.5 s but before the level's end at 4.0 s:
    // three circles are missed, yet the step does not count as played.
    const Replay untouched = replayOf({kPlayButton, {3'900'000, Kind::Choice,
                                                     static_cast<std::uint8_t>(Replay::ChoiceKind::EndGame), 1}});
    const PlayOutcome outcome = ReplayJudge::judge(kLevel, ReplayFile::write(untouched));
    EXPECT_EQ(outcome.misses, 3);
    EXPECT_EQ(outcome.score, 0);
    EXPECT_EQ(outcome.stepsPlayed, 0);
}

// Away from the game (no stored configuration) the judge reads none: it judges by the allowance it is given and
// logs nothing, however many replays it judges.
TEST(ReplayJudge, JudgesByTheAllowanceItIsGivenAndLogsNothing) {
    const std::vector<std::uint8_t> untouched = ReplayFile::write(replayOf(
        {kPlayButton, {3'900'000, Kind::Choice, static_cast<std::uint8_t>(Replay::ChoiceKind::EndGame), 1}}));
    // Starts after the replay is written, so only lines from judging are caught.
    testing::LogCapture log;
    const PlayOutcome byDefaults = ReplayJudge::judge(kLevel, untouched);
    EXPECT_FALSE(byDefaults.failed);
    EXPECT_EQ(byDefaults.errors, 3);

    ErrorAllowance::Amounts strict = ErrorAllowance::Amounts::defaults();
    strict.byLevel[static_cast<std::size_t>(ErrorAllowance::Level::One)] = 1;
    const PlayOutcome byStrict = ReplayJudge::judge(kLevel, untouched, strict);
    EXPECT_TRUE(byStrict.failed);
    EXPECT_EQ(byStrict.misses, 2);  // the second error is one over the allowance of one
    // The message is built only when the check fails, and then a first line exists.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

// A judge over a level read once judges as the one-call judge does, and refuses another level's replay the same.
TEST(ReplayJudge, AJudgeOfALevelReadOnceJudgesEveryReplayAlike) {
    const ReplayJudge judge(kLevel);
    const Replay taps = replayOf({kPlayButton, {3'500'000, Kind::Press, 1, 1}, {3'516'000, Kind::Lift, 1, 1}});
    const std::vector<std::uint8_t> file = ReplayFile::write(taps);
    EXPECT_EQ(judge.judgeFile(file), ReplayJudge::judge(kLevel, file));
    EXPECT_EQ(judge.judgeFile(file).misses, 4);

    Replay other = taps;
    other.levelHash = ReplayFile::hashOfLevel("{\"id\":13}");
    try {
        judge.judgeFile(ReplayFile::write(other));
        // ADD_FAILURE does not leave the test, so the check after the catch still runs.
        ADD_FAILURE() << "judged another level's replay";
    } catch (const ReplayRefusal& refusal) {
        EXPECT_EQ(refusal.reason(), Reason::OtherLevel);
    }
    // The level is read when the judge is made, so text that is no level is refused before there
    // is a replay.
    EXPECT_THROW(ReplayJudge("{not a level"), ReplayRefusal);
}

TEST(ReplayJudge, TapsOnEmptyLanesAreErrorsOnlyOnceTheCountInHasGone) {
    // Lane 1 at 200 ms, during the count-in, and at 3.5 s, after every circle has passed.
    const Replay taps = replayOf({kPlayButton,
                                  {200'000, Kind::Press, 1, 1},
                                  {216'000, Kind::Lift, 1, 1},
                                  {3'500'000, Kind::Press, 1, 1},
                                  {3'516'000, Kind::Lift, 1, 1}});
    // The starter beats at 500 and 1'000 ms are the count-in; the tap at 200 ms falls before it
    // ends and costs nothing.
    const PlayOutcome outcome = ReplayJudge::judge(kLevel, ReplayFile::write(taps));
    EXPECT_EQ(outcome.misses, 4);  // three circles and one tap
}

}  // namespace
}  // namespace beatfall
