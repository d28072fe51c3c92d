#include <gtest/gtest.h>

#include "PlayScreenRun.h"
#include "level/BottomButttonScript.h"
#include "level/rules/MusicItemListData.h"
#include "screens/DefaultPlayFlowHandlers.h"
#include "screens/PlayScreenLayout.h"

namespace beatfall::testing {
namespace {

TEST(TutorialPlay, PerfectPlayerAnswersBothHintsAndReachesTheEndWithoutAMiss) {
    PlayScreenRun run(MusicItemListData::getTutorialMusic("آموزش"), 1, true, "perfect", 0);
    ASSERT_TRUE(run.playToTheEnd(200));

    EXPECT_TRUE(BottomButttonScript::tutorialState().isFirstTutorialPassed);
    EXPECT_TRUE(BottomButttonScript::tutorialState().isSecondTutorialPassed);
    EXPECT_EQ(run.camera->missReports, 0);
    EXPECT_TRUE(run.camera->isLevelEnded);
    EXPECT_GE(run.camera->readClock(), CameraScript::getCurrentMusicItem().endTime);
    auto* flow = PlayScreenLayout::defaultFlowOf(run.harness.scene());
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->record.endGames, 1);
    EXPECT_GT(run.player->result().score, 0);
    EXPECT_EQ(run.player->result().rewardLevel, 3);  // stars at 30 %, 60 % and the song's end
}

}  // namespace
}  // namespace beatfall::testing
