// A song's online board against a real score server over a real redis-server: the rows two players' verified
// plays make, the player's own row, the board panel driven by the keyboard, and watching another player's best.
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/net/WebClient.h"
#include "engine/storage/PreferenceStore.h"
#include "game/PersianDigits.h"
#include "home/OnlineBoardPanel.h"
#include "server/ScoreServerRig.h"
#include "services/OnlineScoresClient.h"
#include "services/OnlineSongBoard.h"
#include "services/desktop/DesktopServices.h"
#include "support/LocalHttpServer.h"
#include "support/ScreenHarness.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::pumpUntil;

constexpr std::int64_t kSong = 41;

// A player of their own data folder who has sent one play of the song to the server.
struct Player {
    Player(testing::ScoreServerRig& rig, WebClient& web, const std::string& play)
        : client(rig.url(), store, web) {
        client.submitPlay(kSong, play);
        EXPECT_TRUE(pumpUntil(web, client, [this] { return client.waiting() == 0; }));
    }
    testing::TempDir folder;
    PreferenceStore store{folder.path()};
    OnlineScoresClient client;
};

struct Watched {
    std::int64_t songId = 0;
    std::string replay;
};

TEST(OnlineSongBoardTest, ListsBothPlayersAndHandsOnTheOtherPlayersBestReplay) {
    testing::ScoreServerRig rig{ServiceLimits{}};
    WebClient web;
    const std::string& easyPlay = testing::recordedPlay("--difficulty 1");
    const std::string& hardPlay = testing::recordedPlay("--difficulty 3");
    Player easy(rig, web, easyPlay);
    Player hard(rig, web, hardPlay);
    const std::int64_t hardScore = rig.verifier().verifiedScore(kSong, hardPlay);
    ASSERT_GT(hardScore, rig.verifier().verifiedScore(kSong, easyPlay));

    OnlineSongBoard board(easy.client);
    std::optional<Watched> watched;
    board.setWatchReplay([&](std::int64_t songId, std::string replay) { watched = Watched{songId, replay}; });
    board.load(kSong);
    EXPECT_EQ(board.board().state(), OnlineBoard::State::Loading);
    ASSERT_TRUE(pumpUntil(web, easy.client, [&] { return board.board().state() != OnlineBoard::State::Loading; }));
    ASSERT_EQ(board.board().state(), OnlineBoard::State::Rows);
    ASSERT_EQ(board.board().rows().size(), 2u);
    EXPECT_EQ(board.board().rows()[0].entry.player, hard.client.keys().publicKeyHex());
    EXPECT_EQ(board.board().rows()[0].entry.score, hardScore);
    EXPECT_EQ(board.board().ownRow(), 1u);

    EXPECT_FALSE(board.watch(2)) << "no row there";
    ASSERT_TRUE(board.watch(0));
    EXPECT_FALSE(board.watch(1)) << "one replay at a time";
    ASSERT_TRUE(pumpUntil(web, easy.client, [&] { return watched.has_value(); }));
    EXPECT_EQ(watched->songId, kSong);
    // The bytes are the other player's play: judged again, they give the score the board shows for them.
    EXPECT_EQ(rig.verifier().verifiedScore(kSong, watched->replay), hardScore);
    EXPECT_EQ(board.watching(), OnlineSongBoard::Watching::Idle);

    // Watching asked for, then the board opened again: the late replay is not handed on.
    watched.reset();
    ASSERT_TRUE(board.watch(0));
    board.load(kSong);
    ASSERT_TRUE(pumpUntil(web, easy.client, [&] { return board.board().state() == OnlineBoard::State::Rows; }));
    web.poll();
    easy.client.poll();
    EXPECT_FALSE(watched.has_value());
}

// The panel in the game's services with `scoresUrl` set, as the keyboard player uses it: the rows in Persian
// digits, Tab to the first row's watch button, Enter to watch (and a message when the replay does not come), the
// back key to close.
TEST(OnlineSongBoardTest, ThePanelShowsTheRowsAndIsDrivenByTheKeyboard) {
    testing::ScoreServerRig rig{ServiceLimits{}};
    WebClient web;
    const std::string& hardPlay = testing::recordedPlay("--difficulty 3");
    const std::string& easyPlay = testing::recordedPlay("--difficulty 1");
    Player hard(rig, web, hardPlay);
    testing::ScreenHarness harness;
    harness.engine().settings().set(OnlineScoresClient::kSetting, rig.url());
    DesktopServices desktop(harness.engine());
    ASSERT_NE(desktop.onlineBoardPanel(), nullptr);
    desktop.onlineScores()->submitPlay(kSong, easyPlay);
    ASSERT_TRUE(harness.runUntilInRealTime([&] { return desktop.onlineScores()->waiting() == 0; }, 10));

    OnlineBoardPanel& panel = *desktop.onlineBoardPanel();
    std::optional<Watched> watched;
    const OnlineSongBoard::WatchReplay watch = [&](std::int64_t songId, std::string replay) {
        watched = Watched{songId, replay};
    };
    panel.show(kSong, watch);
    EXPECT_EQ(panel.statusText(), OnlineBoardPanel::kLoading);
    ASSERT_TRUE(harness.runUntilInRealTime([&] { return panel.statusText().empty(); }, 10)) << panel.statusText();
    const std::vector<std::string> rows = panel.rowTexts();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(OnlineBoard::kMostRows));
    EXPECT_EQ(rows[0], "۱ " + PlayerKeys::fingerprint(hard.client.keys().publicKeyHex()) + " " +
                           PersianDigits::of(rig.verifier().verifiedScore(kSong, hardPlay)));
    EXPECT_EQ(rows[1], "۲ " + PlayerKeys::fingerprint(desktop.onlineScores()->keys().publicKeyHex()) + " " +
                           PersianDigits::of(rig.verifier().verifiedScore(kSong, easyPlay)));
    EXPECT_EQ(rows[2], "");
    EXPECT_TRUE(harness.engine().input().screenBlocked()) << "the screen below takes no touches meanwhile";

    const auto focusFirstWatch = [&] {
        for (int tab = 0; tab < 4 && harness.engine().focusedButton() != panel.watchButton(0); ++tab) {
            harness.pressKeys({"Tab"});
        }
        ASSERT_EQ(harness.engine().focusedButton(), panel.watchButton(0));
    };
    focusFirstWatch();
    harness.pressKeys({"Return"});
    EXPECT_EQ(panel.noticeText(), OnlineBoardPanel::kFetchingReplay);
    ASSERT_TRUE(harness.runUntilInRealTime([&] { return watched.has_value(); }, 10));
    EXPECT_EQ(rig.verifier().verifiedScore(kSong, watched->replay), rig.verifier().verifiedScore(kSong, hardPlay));
    EXPECT_FALSE(panel.open()) << "the board gives way to the watch";
    EXPECT_FALSE(harness.engine().input().screenBlocked());

    // The store gone, the server cannot give the replay: the board stays, says so and hands nothing on.
    panel.show(kSong, watch);
    ASSERT_TRUE(harness.runUntilInRealTime([&] { return panel.statusText().empty(); }, 10)) << panel.statusText();
    focusFirstWatch();
    rig.redis().stop();
    watched.reset();
    harness.pressKeys({"Return"});
    ASSERT_TRUE(harness.runUntilInRealTime([&] { return panel.noticeText() == OnlineBoardPanel::kReplayMissing; }, 10))
        << panel.noticeText();
    EXPECT_FALSE(watched.has_value());

    harness.pressBack();
    harness.runFor(0.05);
    EXPECT_FALSE(panel.open());
    EXPECT_FALSE(harness.engine().input().screenBlocked());
}

TEST(OnlineSongBoardTest, ThePanelSaysSoWhenTheServerDoesNotAnswer) {
    const std::string deadUrl = "http://127.0.0.1:" + std::to_string(testing::LocalHttpServer::unusedPort());
    testing::ScreenHarness harness;
    harness.engine().settings().set(OnlineScoresClient::kSetting, deadUrl);
    DesktopServices desktop(harness.engine());
    OnlineBoardPanel& panel = *desktop.onlineBoardPanel();
    panel.show(kSong);
    ASSERT_TRUE(harness.runUntilInRealTime([&] { return panel.statusText() != OnlineBoardPanel::kLoading; }, 10));
    EXPECT_EQ(panel.statusText(), OnlineBoardPanel::kOffline);
    EXPECT_EQ(panel.rowTexts()[0], "");
    harness.pressKeys({"Return"});
    EXPECT_FALSE(panel.open()) << "Enter presses the close button, the board's main one";
}

}  // namespace
}  // namespace beatfall
