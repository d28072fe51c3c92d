/*
 * Plays the tutorial song through the real play screen with the automatic player, then checks what
 * the finished play left behind: both hints answered, no miss reported, the results dialog open,
 * and the score and stars in the records.
 */
#include <gtest/gtest.h>

#include "PlayScreenRun.h"
#include "economy/rules/DBUtils.h"
#include "level/BottomButttonScript.h"
#include "level/rules/MusicItemListData.h"
#include "screens/PlayScreenLayout.h"

namespace beatfall::testing {
namespace {

TEST(TutorialPlay, PerfectPlayerAnswersBothHintsAndReachesTheEndWithoutAMiss) {
    PlayScreenRun run(MusicItemListData::getTutorialMusic("آموزش"), 1, true, "perfect", 0);
    // Every check below reads the state at the song's end, so a play that doesn't get there stops
    // the test here.
    ASSERT_TRUE(run.playToTheEnd(200));

    EXPECT_TRUE(BottomButttonScript::tutorialState().isFirstTutorialPassed);
    EXPECT_TRUE(BottomButttonScript::tutorialState().isSecondTutorialPassed);
    EXPECT_EQ(run.camera->missReportCount(), 0);
    EXPECT_TRUE(run.camera->hasLevelEnded());
    Node* results = run.harness.scene().canvas().find("endDialog");
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->activeInHierarchy()) << "the tutorial's end opens the results";
    EXPECT_GT(run.player->result().score, 0);
    EXPECT_EQ(run.player->result().rewardLevel, 3);  // stars at 30 %, 60 % and the song's end
    // The results settled the play into the records: the best is the score the play made.
    const MusicItem& song = CameraScript::getCurrentMusicItem();
    // The best is looked up by song id and msl together, both taken from the camera's current
    // play.
    EXPECT_EQ(DBUtils::getMusicBest(song.id, CameraScript::getMsl()), run.player->result().score);
    EXPECT_EQ(DBUtils::getTrustedScore(), run.player->result().score);
    EXPECT_EQ(DBUtils::getStarsCount(song.id), 3);
    EXPECT_FALSE(run.camera->audioSource->isPlaying()) << "the results stop the song";
}

}  // namespace
}  // namespace beatfall::testing
