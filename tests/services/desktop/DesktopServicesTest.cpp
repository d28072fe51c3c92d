/*
 * Runs the desktop services as one set on a headless engine and follows a session through them:
 * start-up analytics, a rewarded video, then a score and its leaderboard. The harness moves time
 * forward, and work that is queued or timed finishes only while it runs, so each step is followed
 * by a run before its result is checked.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ads/HouseVideoOverlay.h"
#include "ads/rules/MyRewardedAdLoader.h"
#include "analytics/rules/AnalyticsEvents.h"
#include "analytics/rules/AnalyticsHelper.h"
#include "engine/runtime/Engine.h"
#include "home/LeaderboardPanel.h"
#include "services/GameServicesClient.h"
#include "services/RewardedVideoService.h"
#include "services/desktop/DesktopServices.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

// A desktop run's services over the headless engine: analytics starts on the main thread and writes its files,
// rewarded videos play the house video, and the leaderboard opens the panel.
TEST(DesktopServicesTest, ARunsServicesWorkTogetherOverTheEngine) {
    testing::ScreenHarness harness;
    int ready = 0;
    DesktopServices desktop(harness.engine(), [&] {
        ++ready;
        AnalyticsEvents::startupBatch({.songs = 1, .coins = 39});
    });
    // Building the services only queues the analytics start; it becomes ready during the run
    // below.
    EXPECT_FALSE(AnalyticsHelper::getInstance().ready());
    harness.runFor(0.1);
    EXPECT_EQ(ready, 1);
    std::ifstream file(harness.engine().paths().dataDir / "analytics" / "primary.jsonl");
    int lines = 0;
    for (std::string line; std::getline(file, line);) ++lines;
    EXPECT_EQ(lines, 8) << "the start-up batch";

    bool rewarded = false;
    MyRewardedAdLoader::load("freeHeartPlacement", [&] { rewarded = true; }, {}, {});
    EXPECT_TRUE(desktop.videoOverlay().playing());
    // Runs through the clip and its linger time, with half a second to spare, so the reward has
    // been given by the check.
    harness.runFor(HouseVideoOverlay::kClipSeconds + HouseVideoOverlay::kLingerSeconds + 0.5);
    EXPECT_TRUE(rewarded);

    desktop.services().gameServices->reportScore(700, "CgkI4ZqH8vYFEAIQAQ", {});
    desktop.services().gameServices->showLeaderboard("CgkI4ZqH8vYFEAIQAQ");
    EXPECT_TRUE(desktop.leaderboardPanel().open());
    // The panel writes the reported 700 in Persian digits.
    EXPECT_EQ(desktop.leaderboardPanel().bestText(), "۷۰۰");
    harness.pressBack();
    harness.runFor(0.1);
    EXPECT_FALSE(desktop.leaderboardPanel().open());
}

}  // namespace
}  // namespace beatfall
