/*
 * Plays one short chart on the play screen and checks the state the run leaves behind: with the
 * "perfect" player at each difficulty, again for one step more, and with an idle player until the
 * play fails. Each test builds a PlayScreenRun and asserts that playToTheEnd succeeds, because the
 * result and the camera's state only describe a finished play after that.
 */
#include <gtest/gtest.h>

#include "PlayScreenRun.h"
#include "game/PersianDigits.h"
#include "play/NegetiveCountScript.h"
#include "play/rules/PlaySession.h"
#include "screens/PlayScreenLayout.h"

namespace beatfall::testing {
namespace {

// A short chart with every kind of note: single and double taps, a held note, a double held note, pulses, a
// count-in and a colour change.
MusicItem fixtureChart() {
    MusicItem level;
    level.id = 77;
    level.title = "fixture";
    level.primarryStarterBeat = {400, 800, 1200, 1600};
    // Times are in milliseconds; 2800 stands twice, which makes the double tap.
    level.beatList = {2000, 2400, 2800, 2800, 3300, 3700, 4100};
    // Copied once beatList is filled, so a pulse falls on every tap.
    level.base1List = level.beatList;
    // Start and end of one hold, 800 ms here; the double hold below lasts 700 ms.
    level.longBeatList = {4600, 5400};
    level.doubleLongBeatList = {6000, 6700};
    level.changeColorSlowList = {3000};
    level.endTime = 7600;
    return level;
}

struct RewardCase {
    int difficulty;
    int steps;
    int rewardLevel;
};

class FixtureChartPlay : public ::testing::TestWithParam<RewardCase> {};

TEST_P(FixtureChartPlay, PerfectPlayerEarnsEveryRungOfItsDifficultyWithoutAnError) {
    const RewardCase wanted = GetParam();
    PlayScreenRun run(fixtureChart(), wanted.difficulty, false, "perfect", wanted.steps);
    ASSERT_TRUE(run.playToTheEnd(120));

    const AutoPlayResult result = run.player->result();
    EXPECT_EQ(result.rewardLevel, wanted.rewardLevel);
    EXPECT_EQ(result.stepsPlayed, wanted.steps);
    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(result.misses, 0);
    EXPECT_FALSE(result.failed);
    EXPECT_GT(result.score, 0);
}

// Difficulty 1 takes four steps to reach reward level 6; difficulties 2 and 3 take three, for
// levels 9 and 12.
INSTANTIATE_TEST_SUITE_P(Difficulties, FixtureChartPlay,
                         ::testing::Values(RewardCase{1, 4, 6}, RewardCase{2, 3, 9}, RewardCase{3, 3, 12}));

TEST(FixtureChartPlay, PlayingOnPastTheFinalPromptStartsAFasterStep) {
    // One step more than the three that earn difficulty 2 its reward above.
    PlayScreenRun run(fixtureChart(), 2, false, "perfect", 4);
    ASSERT_TRUE(run.playToTheEnd(160));

    EXPECT_EQ(run.player->result().stepsPlayed, 4);
    EXPECT_EQ(run.player->result().errors, 0);
    EXPECT_EQ(run.camera->currentStep(), 4);  // the sequence after step 4 has not yet moved to step 5
}

TEST(FixtureChartPlay, IdlePlayerFailsOnTheFirstErrorBeyondTheAllowance) {
    PlayScreenRun run(fixtureChart(), 1, false, "none", 0);
    ASSERT_TRUE(run.playToTheEnd(60));

    const AutoPlayResult result = run.player->result();
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(run.camera->session().allowance().numOfNegetivesLimited(), 3);
    // The allowance of 3 is used up first, and the fourth miss ends the play.
    EXPECT_EQ(result.errors, 4);
    EXPECT_EQ(result.misses, 4);
    EXPECT_TRUE(run.camera->isHalted());
    EXPECT_FALSE(run.camera->audioSource->isPlaying());
    Node* failure = run.harness.scene().canvas().find("errorDialog");
    ASSERT_NE(failure, nullptr);
    EXPECT_TRUE(failure->activeInHierarchy());
    EXPECT_EQ(failure->find("errorHeartCountText")->label->text, PersianDigits::of("-40"));

    // Halted: nothing more is missed however long the screen stays open.
    run.harness.runFor(5);
    EXPECT_EQ(run.camera->missReportCount(), 4);
}

}  // namespace
}  // namespace beatfall::testing
