// The online boards as the player sees them, with rows from a real score server over a real redis-server: the
// results dialog's board of the song after a play, and the home panel's online total rows. Two data folders
// report: the game program's own run, and the game on the test's screen. Drawn by the SDL2 backend under SDL's
// offscreen driver, written to PNG and read back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/AutoPlayer.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/net/WebClient.h"
#include "engine/storage/PreferenceStore.h"
#include "home/LeaderboardPanel.h"
#include "home/OnlineBoardPanel.h"
#include "level/CameraScript.h"
#include "play/EndDialogScript.h"
#include "play/rules/PlaySession.h"
#include "screens/PlayScreenLayout.h"
#include "screens/PlayScreenServices.h"
#include "server/ScoreServerRig.h"
#include "services/OnlineScoresClient.h"
#include "services/desktop/DesktopServices.h"
#include "support/FileText.h"
#include "support/GameProgram.h"
#include "support/LocalHttpServer.h"
#include "support/ScreenHarness.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::Picture;
using testing::Rgb;

constexpr std::int64_t kSong = 41;
// The 1080 × 1920 canvas on the 540 × 960 window: half a unit a pixel, y up from the middle.
int pixelX(float x) { return static_cast<int>(270 + x / 2); }
int pixelY(float y) { return static_cast<int>(480 - y / 2); }
// The board's rows: the first at y 560, one every 100 units down.
float rowY(int row) { return 560.0F - 100.0F * static_cast<float>(row); }

// Sends the play of another data folder: the game program's automatic play of the song on hard, with
// `scoresUrl` set; whatever its run left waiting goes as the game's next run would send it.
void anotherPlayerPlays(testing::ScoreServerRig& rig, const testing::TempDir& folder) {
    testing::writeFile(folder / "song.json", std::string(testing::kScoredLevel));
    const auto data = folder / "other";
    const testing::GameRun run = testing::runGameProgram(
        folder.path(), "--set scoresUrl=" + rig.url() + " autoplay --level " + (folder / "song.json").string() +
                           " --difficulty 3 --data-dir " + data.string());
    ASSERT_EQ(run.status, 0) << run.err;
    WebClient web;
    PreferenceStore store(data);
    OnlineScoresClient again(rig.url(), store, web);
    ASSERT_TRUE(testing::pumpUntil(web, again, [&] { return again.waiting() == 0; }));
}

class OnlineBoardScreenshotTest : public ::testing::Test {
protected:
    OnlineBoardScreenshotTest() {
        anotherPlayerPlays(rig, folder);
        harness.engine().settings().set(OnlineScoresClient::kSetting, rig.url());
        desktop = std::make_unique<DesktopServices>(harness.engine());
        PlayScreenServices::setGameServices(&desktop->gameServices());
        PlayScreenServices::setSongBoard([this](std::int64_t songId, OnlineSongBoard::WatchReplay watch) {
            desktop->onlineBoardPanel()->show(songId, std::move(watch));
        });
        desktop->onlineScores()->submitPlay(kSong, testing::recordedPlay("--difficulty 1"));
        EXPECT_TRUE(harness.runUntilInRealTime([&] { return desktop->onlineScores()->waiting() == 0; }, 10));
    }

    // A play of the song ended into its results, counted up.
    void endPlayIntoResults() {
        MusicItem level;
        level.id = kSong;
        level.title = "هشت ضرب";
        level.beatList = {50000};
        level.endTime = 60000;
        CameraScript::setPlayRequest(PlayRequest{.level = level,
                                                 .leaderboardId = "CgkI4ZqH8vYFEAIQAQ",
                                                 .msl = 30000,
                                                 .audioClip = AutoPlayer::silentClipFor(level),
                                                 .difficulty = Difficulty::easy()});
        registerPlayScreen(harness.engine());
        harness.loadScreen(PlayScreenLayout::kScreenName);
        CameraScript* camera = PlayScreenLayout::cameraScriptOf(harness.scene());
        camera->onPlayButtonClick();
        harness.runFor(0.1);
        camera->session().finishStep(1);
        camera->session().score().increaseScore(120);
        camera->endOfPlayFlow->onEndGame();
        auto* results = harness.scene().canvas().find("endDialogHolder")->getComponent<EndDialogScript>();
        ASSERT_TRUE(harness.runUntil([&] { return results->isCountUpFinished(); }, 3));
    }

    Picture shoot(const std::string& name) {
        const auto file = folder / (name + ".png");
        EXPECT_TRUE(testing::shootEngine(harness.engine(), file, 0.3));
        return Picture(file);
    }

    testing::ScoreServerRig rig{ServiceLimits{}};
    testing::TempDir folder;
    testing::ScreenHarness harness;
    std::unique_ptr<DesktopServices> desktop;
};

// The results' leaderboard button opens the song's online board over the dialog: the other player first on a
// plain row, the player second on their own gold-brown row, each with its blue watch button; no third row.
TEST_F(OnlineBoardScreenshotTest, TheResultsDialogShowsTheSongsOnlineBoard) {
    endPlayIntoResults();
    Node* button = harness.scene().canvas().find("endDialog/moreDetailsButton");
    ASSERT_NE(button, nullptr);
    harness.tap(harness.screenOfNode(*button));
    OnlineBoardPanel& board = *desktop->onlineBoardPanel();
    ASSERT_TRUE(board.open());
    ASSERT_TRUE(harness.runUntilInRealTime([&] { return board.statusText().empty(); }, 10)) << board.statusText();
    ASSERT_EQ(board.board().board().rows().size(), 2u);

    const Picture picture = shoot("online-song-board");
    ASSERT_TRUE(picture.loaded());
    // Between the name and the score, where the row's face shows alone.
    EXPECT_TRUE(testing::near(picture.at(pixelX(10), pixelY(rowY(0) + 30)), {22, 12, 42}, 12)) << "a plain row";
    EXPECT_TRUE(testing::near(picture.at(pixelX(10), pixelY(rowY(1) + 30)), {92, 64, 24}, 12)) << "the own row";
    for (int row = 0; row < 2; ++row) {
        EXPECT_TRUE(testing::near(picture.at(pixelX(-380), pixelY(rowY(row) + 24)), {0, 150, 255}, 12))
            << "the watch button of row " << row;
    }
    EXPECT_FALSE(testing::near(picture.at(pixelX(-380), pixelY(rowY(2) + 24)), {0, 150, 255}, 60)) << "no third row";
    EXPECT_TRUE(testing::near(picture.at(pixelX(150), pixelY(-660)), {255, 205, 60}, 12)) << "the close button";
}

// The home panel's online rows under its card: the total board, one row a player, the player's own second.
TEST_F(OnlineBoardScreenshotTest, TheHomePanelListsTheOnlineTotalBoard) {
    desktop->services().gameServices->showLeaderboard("CgkI4ZqH8vYFEAIQAQ");
    LeaderboardPanel& panel = desktop->leaderboardPanel();
    ASSERT_TRUE(harness.runUntilInRealTime([&] { return !panel.onlineTexts()[1].empty(); }, 10));
    EXPECT_EQ(panel.onlineTexts()[2], "");
    const Picture picture = shoot("online-total-board");
    ASSERT_TRUE(picture.loaded());
    // The rows at y -475 and -549, one every 74 units; the face shows alone between the name and the score.
    EXPECT_TRUE(testing::near(picture.at(pixelX(0), pixelY(-475 + 20)), {22, 12, 42}, 12)) << "the other player";
    EXPECT_TRUE(testing::near(picture.at(pixelX(0), pixelY(-549 + 20)), {92, 64, 24}, 12)) << "the own row";
    EXPECT_TRUE(testing::near(picture.at(pixelX(-230), pixelY(-475)), {255, 205, 60}, 40)) << "the score in gold";
}

// With the server away the board is one clear message in the card, wrapped inside it, and no rows to watch.
TEST(OnlineBoardOfflineScreenshotTest, TheBoardSaysTheServerDoesNotAnswer) {
    testing::ScreenHarness harness;
    harness.engine().settings().set(OnlineScoresClient::kSetting,
                                    "http://127.0.0.1:" + std::to_string(testing::LocalHttpServer::unusedPort()));
    DesktopServices desktop(harness.engine());
    OnlineBoardPanel& board = *desktop.onlineBoardPanel();
    board.show(kSong);
    ASSERT_TRUE(harness.runUntilInRealTime([&] { return board.statusText() == OnlineBoardPanel::kOffline; }, 10));
    testing::TempDir folder;
    const auto file = folder / "online-song-board-offline.png";
    ASSERT_TRUE(testing::shootEngine(harness.engine(), file, 0.3));
    const Picture picture(file);
    ASSERT_TRUE(picture.loaded());
    int text = 0;
    int beyondCard = 0;
    for (int y = pixelY(60); y < pixelY(-60); ++y) {
        for (int x = 0; x < 540; ++x) {
            if (picture.at(x, y).r + picture.at(x, y).g + picture.at(x, y).b < 450) continue;
            ++(x > pixelX(-440) && x < pixelX(440) ? text : beyondCard);
        }
    }
    EXPECT_GT(text, 300) << "the message";
    EXPECT_EQ(beyondCard, 0) << "the message stays inside the card";
    EXPECT_FALSE(testing::near(picture.at(pixelX(-380), pixelY(rowY(0) + 24)), {0, 150, 255}, 60)) << "no rows";
}

}  // namespace
}  // namespace beatfall
