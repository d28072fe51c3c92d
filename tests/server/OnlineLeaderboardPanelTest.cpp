#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "server/ScoreServerRig.h"
#include "services/OnlineScoresClient.h"
#include "shell/DesktopServices.h"
#include "shell/LeaderboardPanel.h"
#include "shell/rules/PersianDigits.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

// With `scoresUrl` set, the game's services send a play to the score server and the leaderboard panel lists the
// online total board: the player's fingerprint (no name set) and the verified score, in Persian digits.
TEST(OnlineLeaderboardPanelTest, ShowsTheOnlineTotalBoard) {
    testing::ScoreServerRig rig{ServiceLimits{}};
    const std::string& play = testing::recordedPlay("--difficulty 3");
    testing::ScreenHarness harness;
    harness.engine().settings().set(OnlineScoresClient::kSetting, rig.url());
    DesktopServices desktop(harness.engine());
    ASSERT_NE(desktop.onlineScores(), nullptr);
    desktop.onlineScores()->submitPlay(41, play);
    ASSERT_TRUE(harness.runUntilInRealTime([&] { return desktop.onlineScores()->waiting() == 0; }, 10));

    desktop.services().gameServices->showLeaderboard("CgkI4ZqH8vYFEAIQAQ");
    ASSERT_TRUE(harness.runUntilInRealTime([&] { return !desktop.leaderboardPanel().onlineTexts()[0].empty(); }, 10));
    const std::string fingerprint = PlayerKeys::fingerprint(desktop.onlineScores()->keys().publicKeyHex());
    EXPECT_EQ(desktop.leaderboardPanel().onlineTexts()[0],
              "۱. " + fingerprint + "  " + PersianDigits::of(rig.verifier().verifiedScore(41, play)));
    EXPECT_EQ(desktop.leaderboardPanel().onlineTexts()[1], "");
}

}  // namespace
}  // namespace beatfall
