/*
 * Plays short charts on the play screen and checks which circles the controller lets go, in which
 * lane, when and with what length. The chart tests build a level, open a CameraScriptScreen on it,
 * press play and run the harness for a set time; the screen's released list then holds the
 * evidence. Since that list is in release order, they can compare neighbours and group entries by
 * frame. Runs where many notes go unanswered switch the shield on before play, because the misses
 * would otherwise halt the song.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "CameraScriptScreen.h"
#include "level/BottomButttonScript.h"
#include "level/CircleScript.h"

namespace beatfall::testing {
namespace {

// Leaves the held-note lists at their defaults, so a chart made here holds taps only. The end must
// lie past the last beat, or the step could finish before its circles are out.
MusicItem levelWithBeats(std::vector<std::int32_t> beats, std::int32_t endTime = 6000) {
    MusicItem level;
    level.beatList = std::move(beats);
    level.endTime = endTime;
    return level;
}

std::vector<float> lanesOf(const std::vector<CameraScriptScreen::Released>& released, std::uint64_t frame) {
    std::vector<float> lanes;
    for (const auto& entry : released) {
        if (entry.frame == frame) lanes.push_back(entry.release.x);
    }
    return lanes;
}

struct DoubleBeatCase {
    const char* name;
    int difficulty;
    std::vector<std::int32_t> beats;
    // Circles per release frame, in order of the frames.
    std::vector<std::size_t> circlesPerFrame;
    bool framesConsecutive;
};

class CameraScriptDoubleBeats : public ::testing::TestWithParam<DoubleBeatCase> {};

TEST_P(CameraScriptDoubleBeats, EqualEntriesAndEveryHardBeatComeOutAsPairsInTwoLanes) {
    const DoubleBeatCase& wanted = GetParam();
    CameraScriptScreen screen(levelWithBeats(wanted.beats), wanted.difficulty);
    screen.pressPlay();
    screen.harness.runFor(2.5);

    std::vector<std::uint64_t> frames;
    // Circles of one frame stand next to each other in the list, so comparing with the last frame
    // taken is enough to drop repeats. Beats 1000, 1000, 2000 on easy leave two frames, holding 2
    // and 1 circles.
    for (const auto& entry : screen.released) {
        if (frames.empty() || frames.back() != entry.frame) frames.push_back(entry.frame);
    }
    ASSERT_EQ(frames.size(), wanted.circlesPerFrame.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::vector<float> lanes = lanesOf(screen.released, frames[i]);
        ASSERT_EQ(lanes.size(), wanted.circlesPerFrame[i]) << "release frame " << i;
        if (lanes.size() == 2) {
            EXPECT_NE(lanes[0], lanes[1]) << "a pair shares a lane in release frame " << i;
        }
    }
    if (wanted.framesConsecutive) {
        EXPECT_EQ(frames[1], frames[0] + 1);
    }
    // A double beat's circles are taps, started together.
    for (const auto& entry : screen.released) EXPECT_EQ(entry.lineDuration, 0.0F);
}

INSTANTIATE_TEST_SUITE_P(Charts, CameraScriptDoubleBeats,
                         ::testing::Values(DoubleBeatCase{"EasyEqualEntries", 1, {1000, 1000, 2000}, {2, 1}, false},
                                           DoubleBeatCase{"MediumEqualEntries", 2, {1000, 1000, 2000}, {2, 1}, false},
                                           DoubleBeatCase{"HardDoublesEveryBeat", 3, {1000, 2000}, {2, 2}, false},
                                           DoubleBeatCase{
                                               "HardEqualEntriesGiveTwoPairs", 3, {1000, 1000}, {2, 2}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraScriptRelease, CirclesReachTheButtonsAtTheirMomentAfterTheLookAhead) {
    CameraScriptScreen screen(levelWithBeats({1500, 2600}), 1);
    screen.pressPlay();
    screen.harness.runFor(2.5);

    EXPECT_EQ(screen.camera->lookAhead().circlesDeltaTime, 914);  // (10 − 4 + 0.4) / 7 s of song time
    ASSERT_EQ(screen.released.size(), 2U);
    for (const auto& entry : screen.released) {
        // Released in the first frame whose clock has reached moment − look-ahead.
        const std::int32_t due = entry.release.moment - screen.camera->lookAhead().circlesDeltaTime;
        // For the beat at 1500 the due time is 1500 − 914 = 586, so releasedAt must fall in 586 to
        // 602; for 2600 it is 1686 to 1702.
        EXPECT_GE(entry.release.releasedAt, due);
        EXPECT_LT(entry.release.releasedAt, due + 17);
    }
}

TEST(CameraScriptRelease, SuccessiveCirclesWithinTheLimitNeverShareALane) {
    std::vector<std::int32_t> close;
    std::vector<std::int32_t> apart;
    // Steps of 100 ms lie inside the 171 ms limit and steps of 400 ms outside it, so the two
    // charts fall on either side of the rule.
    for (int i = 0; i < 40; ++i) close.push_back(1000 + 100 * i);
    for (int i = 0; i < 40; ++i) apart.push_back(1000 + 400 * i);

    // Lanes are drawn at random, so the ban has to hold for several seeds and not for one lucky
    // sequence.
    for (std::uint64_t seed : {1U, 7U, 42U}) {
        CameraScriptScreen screen(levelWithBeats(close, 7000), 1, false, seed);
        screen.absorbMisses();
        screen.pressPlay();
        screen.harness.runFor(6);
        EXPECT_EQ(screen.camera->lookAhead().continusCircleLimitTime, 171);
        ASSERT_EQ(screen.released.size(), close.size());
        for (std::size_t i = 1; i < screen.released.size(); ++i) {
            EXPECT_NE(screen.released[i].release.x, screen.released[i - 1].release.x) << "seed " << seed << " at " << i;
        }
    }
    CameraScriptScreen screen(levelWithBeats(apart, 18000), 1);
    screen.absorbMisses();
    screen.pressPlay();
    screen.harness.runFor(17);
    ASSERT_EQ(screen.released.size(), apart.size());
    int repeats = 0;
    for (std::size_t i = 1; i < screen.released.size(); ++i) {
        repeats += screen.released[i].release.x == screen.released[i - 1].release.x ? 1 : 0;
    }
    EXPECT_GT(repeats, 0) << "entries far apart are free to repeat a lane";
}

TEST(CameraScriptRelease, HeldNotesTakeTheirPairAsLengthAndDoubleHeldNotesTwoLanes) {
    MusicItem level;
    // A tap is kept because a level with no beats never starts; at 9000 it is not yet due when the
    // run stops after 4 s, so the three circles below are held ones.
    level.beatList = {9000};
    // Held lists are read two at a time as start and end: 2000 and 3000 make one hold of 1.0 s,
    // 4000 and 4500 two side by side of 0.5 s.
    level.longBeatList = {2000, 3000};
    level.doubleLongBeatList = {4000, 4500};
    level.endTime = 10000;
    CameraScriptScreen screen(level, 2);
    screen.pressPlay();
    screen.harness.runFor(4);

    ASSERT_EQ(screen.released.size(), 3U);
    EXPECT_FLOAT_EQ(screen.released[0].lineDuration, 1.0F);
    EXPECT_EQ(screen.released[0].release.holdEnd, 3000);
    EXPECT_FLOAT_EQ(screen.released[1].lineDuration, 0.5F);
    EXPECT_FLOAT_EQ(screen.released[2].lineDuration, 0.5F);
    EXPECT_EQ(screen.released[1].frame, screen.released[2].frame);
    EXPECT_NE(screen.released[1].release.x, screen.released[2].release.x);
}

TEST(CameraScriptRelease, TutorialDropsItsFirstTapAndFirstHeldCircleIntoLaneThree) {
    MusicItem level;
    level.beatList = {1500, 1900, 2300, 2700, 3100, 3500};
    level.longBeatList = {4000, 4400, 4800, 5200};
    level.endTime = 7000;
    CameraScriptScreen screen(level, 1, true, 3);
    // Both hints answered already, so the song does not stop for them.
    BottomButttonScript::tutorialState().isFirstTutorialPassed = true;
    BottomButttonScript::tutorialState().isSecondTutorialPassed = true;
    screen.pressPlay();
    screen.harness.runFor(5);

    const float laneThree = CameraScript::randomLevels()[3];
    ASSERT_EQ(screen.released.size(), 8U);
    EXPECT_EQ(screen.released[0].release.x, laneThree);
    EXPECT_EQ(screen.released[6].release.x, laneThree);  // the first held circle
    EXPECT_GT(screen.released[6].lineDuration, 0.0F);
    bool laterLeaveLaneThree = false;
    // Later taps may land on lane three by chance, so it is enough that one of them does not.
    for (std::size_t i = 1; i < 6; ++i) laterLeaveLaneThree |= screen.released[i].release.x != laneThree;
    EXPECT_TRUE(laterLeaveLaneThree);
    // The tutorial brings its first notes forward by half the lane limit, in the level itself.
    EXPECT_EQ(CameraScript::getCurrentMusicItem().beatList[0], 1500 - 171 / 2);
    // Integer halving gives 171 / 2 = 85, so the stored moments are 1415 and 3915.
    EXPECT_EQ(CameraScript::getCurrentMusicItem().longBeatList[0], 4000 - 171 / 2);
}

TEST(CameraScriptRelease, ProgressMarksGoToTheFirstCircleAfterEachFifthOfTheSongAndOnlyInStepOne) {
    std::vector<std::int32_t> beats;
    for (std::int32_t moment = 1000; moment <= 9500; moment += 250) beats.push_back(moment);
    CameraScriptScreen screen(levelWithBeats(beats, 10000), 1);
    screen.absorbMisses();
    screen.pressPlay();
    screen.harness.runUntil([&] { return screen.camera->currentStep() == 2 && !screen.camera->hasLevelEnded(); }, 30);
    const std::size_t stepOneReleases = screen.released.size();
    screen.harness.runFor(10);

    std::vector<int> marks;
    for (std::size_t i = 0; i < stepOneReleases; ++i) {
        const auto& entry = screen.released[i];
        if (entry.percent == 0) continue;
        marks.push_back(entry.percent);
        // The circle taken just before it was released before its fifth of the song.
        ASSERT_GT(i, 0U);
        // One percent of the 10000 ms song is 100 ms. For the 20 mark at 2000 ms, the beat at 2750
        // leaves near 1836 and goes unmarked, and the beat at 3000 leaves near 2086 and takes the
        // mark.
        EXPECT_GE(entry.audioMs, entry.percent * 100.0);
        EXPECT_LT(screen.released[i - 1].audioMs, entry.percent * 100.0);
    }
    EXPECT_EQ(marks, (std::vector<int>{20, 40, 60, 80}));
    // Without a release in step two the loop after this would pass having checked nothing.
    ASSERT_GT(screen.released.size(), stepOneReleases);
    for (std::size_t i = stepOneReleases; i < screen.released.size(); ++i) EXPECT_EQ(screen.released[i].percent, 0);
}

TEST(CameraScriptRelease, ClockTruncatesAndMapsInfinityToTheLowestInt) {
    EXPECT_EQ(CameraScript::toClockMillis(1234.99), 1234);
    EXPECT_EQ(CameraScript::toClockMillis(-0.9), 0);
    EXPECT_EQ(CameraScript::toClockMillis(std::numeric_limits<double>::infinity()),
              std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(CameraScript::toClockMillis(std::nan("")), std::numeric_limits<std::int32_t>::min());
    // A finite value too large for the type is held at the top, 2147483647, while infinity and NaN
    // go to the bottom.
    EXPECT_EQ(CameraScript::toClockMillis(3e9), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace beatfall::testing
