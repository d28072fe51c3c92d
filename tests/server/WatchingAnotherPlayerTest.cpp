// Two data folders report to one score server (a real redis-server under it); each then opens the song's online
// board from its results dialog in the window's code path and watches the other player's best: the watched play
// ends on the score the server verified for the other player. One watches by touch, the other by the keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/AutoPlayer.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "home/OnlineBoardPanel.h"
#include "level/CameraScript.h"
#include "level/ReplayWatch.h"
#include "play/EndDialogScript.h"
#include "play/rules/PlaySession.h"
#include "screens/PlayScreenLayout.h"
#include "screens/PlayScreenServices.h"
#include "screens/ReplayWatching.h"
#include "server/ScoreServerRig.h"
#include "services/OnlineScoresClient.h"
#include "services/desktop/DesktopServices.h"
#include "support/ScreenHarness.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

constexpr std::int64_t kSong = 41;

// One player's game on their own data folder, with `scoresUrl` set, opened afresh each time.
class PlayerGame {
public:
    PlayerGame(testing::ScoreServerRig& rig, const std::filesystem::path& data)
        : harness(1, HeadlessBackend::kDefaultStep, data) {
        harness.engine().settings().set(OnlineScoresClient::kSetting, rig.url());
        desktop = std::make_unique<DesktopServices>(harness.engine());
        PlayScreenServices::setSongBoard([this](std::int64_t songId, OnlineSongBoard::WatchReplay watch) {
            desktop->onlineBoardPanel()->show(songId, std::move(watch));
        });
        registerPlayScreen(harness.engine());
    }

    bool report(const std::string& replay) {
        desktop->onlineScores()->submitPlay(kSong, replay);
        return harness.runUntilInRealTime([&] { return desktop->onlineScores()->waiting() == 0; }, 10);
    }

    // A play of the song (this version of it) cut short into its results, which then show the leaderboard button.
    void endPlayIntoResults(std::string_view levelJson = testing::kScoredLevel) {
        const MusicItem level = MusicItem::fromJson(levelJson);
        CameraScript::setPlayRequest(PlayRequest{.level = level,
                                                 .leaderboardId = "CgkI4ZqH8vYFEAIQAQ",
                                                 .msl = 30000,
                                                 .audioClip = AutoPlayer::silentClipFor(level),
                                                 .difficulty = Difficulty::easy()});
        harness.loadScreen(PlayScreenLayout::kScreenName);
        CameraScript* camera = PlayScreenLayout::cameraScriptOf(harness.scene());
        camera->onPlayButtonClick();
        harness.runFor(0.1);
        camera->session().finishStep(1);
        camera->endOfPlayFlow->onEndGame();
        auto* results = harness.scene().canvas().find("endDialogHolder")->getComponent<EndDialogScript>();
        ASSERT_TRUE(harness.runUntil([&] { return results->isCountUpFinished(); }, 3));
    }

    // The results' leaderboard button, then the watch of the board's row that is not the player's own; the row's
    // verified score, or -1 when the board did not show such a row.
    std::int64_t watchTheOtherRow(bool byKeyboard) {
        Node* button = harness.scene().canvas().find("endDialog/moreDetailsButton");
        if (button == nullptr) return -1;
        harness.tap(harness.screenOfNode(*button));
        OnlineBoardPanel& board = *desktop->onlineBoardPanel();
        if (!board.open()) return -1;
        if (!harness.runUntilInRealTime([&] { return board.statusText().empty(); }, 10)) return -1;
        const auto& rows = board.board().board().rows();
        std::size_t other = 0;
        while (other < rows.size() && (rows[other].gap || rows[other].own)) ++other;
        if (other == rows.size()) return -1;
        if (byKeyboard) {
            for (int tab = 0; tab < 8 && harness.engine().focusedButton() != board.watchButton(other); ++tab) {
                harness.pressKeys({"Tab"});
            }
            if (harness.engine().focusedButton() != board.watchButton(other)) return -1;
            harness.pressKeys({"Return"});
        } else {
            harness.tap(harness.screenOfNode(*board.watchButton(other)));
        }
        return rows[other].entry.score;
    }

    // The watch that opened from the board, once its screen is in.
    ReplayWatch* openedWatch() {
        ReplayWatch* watch = nullptr;
        harness.runUntilInRealTime(
            [&] {
                Scene* scene = harness.engine().screens().current();
                Node* node = scene != nullptr ? scene->world().find(ReplayWatch::kNodeName) : nullptr;
                watch = node != nullptr ? node->getComponent<ReplayWatch>() : nullptr;
                return watch != nullptr;
            },
            10);
        return watch;
    }

    testing::ScreenHarness harness;
    std::unique_ptr<DesktopServices> desktop;
};

class WatchingAnotherPlayerTest : public ::testing::Test {
protected:
    // Each player's own play goes to the board first: easy in the one folder, hard in the other.
    void SetUp() override {
        ASSERT_TRUE(PlayerGame(rig, first).report(testing::recordedPlay("--difficulty 1")));
        ASSERT_TRUE(PlayerGame(rig, second).report(testing::recordedPlay("--difficulty 3")));
    }

    // The player on `data` opens the board from the results and watches the other's best: the board gives way to
    // the watch of the very replay the server verified. The watched play's final score, once it is over.
    std::int64_t watchesTheOther(const std::filesystem::path& data, const std::string& otherPlay, bool byKeyboard) {
        PlayerGame game(rig, data);
        game.endPlayIntoResults();
        if (::testing::Test::HasFatalFailure()) return -1;
        const std::int64_t shown = game.watchTheOtherRow(byKeyboard);
        EXPECT_EQ(shown, rig.verifier().verifiedScore(kSong, otherPlay)) << "the board shows the verified score";
        ReplayWatch* watch = game.openedWatch();
        EXPECT_NE(watch, nullptr) << "the watch opened";
        if (watch == nullptr) return -1;
        EXPECT_FALSE(game.desktop->onlineBoardPanel()->open()) << "the board gave way to the watch";
        const auto& watched = CameraScript::currentPlay().watchedReplay;
        EXPECT_TRUE(watched != nullptr && std::string(watched->begin(), watched->end()) == otherPlay)
            << "the other player's best is watched";
        CameraScript* camera = PlayScreenLayout::cameraScriptOf(game.harness.scene());
        EXPECT_TRUE(game.harness.runUntil([&] { return watch->isOver(); }, 30));
        return camera->session().scoreNum();
    }

    testing::ScoreServerRig rig{ServiceLimits{}};
    testing::TempDir folders;
    std::filesystem::path first = folders / "first";
    std::filesystem::path second = folders / "second";
};

TEST_F(WatchingAnotherPlayerTest, EachPlayerOpensTheOthersBestFromTheBoard) {
    watchesTheOther(first, testing::recordedPlay("--difficulty 3"), false);
    watchesTheOther(second, testing::recordedPlay("--difficulty 1"), true);
}

// The watched play ends on the other player's verified score. The level has no count-in, so its first circles draw
// their lanes as the play starts: the watch must put the recorded random state back before the controller starts.
TEST_F(WatchingAnotherPlayerTest, TheWatchedPlayEndsOnTheOthersVerifiedScore) {
    const std::string& hard = testing::recordedPlay("--difficulty 3");
    const std::string& easy = testing::recordedPlay("--difficulty 1");
    EXPECT_EQ(watchesTheOther(first, hard, false), rig.verifier().verifiedScore(kSong, hard));
    EXPECT_EQ(watchesTheOther(second, easy, true), rig.verifier().verifiedScore(kSong, easy));
}

// The player's copy of the song is another version than the one the server judged: the board closes, the watch is
// refused with its message, and the results stay as they were, their buttons live.
TEST_F(WatchingAnotherPlayerTest, AReplayOfAnotherVersionOfTheSongIsRefusedAndTheResultsStay) {
    PlayerGame game(rig, first);
    ASSERT_NO_FATAL_FAILURE(game.endPlayIntoResults(R"({"id":41,"beatList":[800,1600],"endTime":4400})"));
    Scene* results = game.harness.engine().screens().current();
    ASSERT_GE(game.watchTheOtherRow(false), 0);
    OnlineBoardPanel& board = *game.desktop->onlineBoardPanel();
    ASSERT_TRUE(game.harness.runUntilInRealTime([&] { return !board.open(); }, 10));
    game.harness.runFor(0.5);
    EXPECT_EQ(game.harness.engine().platform().toastText(), ReplayWatching::kRefusedText);
    EXPECT_EQ(game.harness.engine().screens().current(), results) << "no watch opened";
    EXPECT_TRUE(game.harness.scene().canvas().find("endDialog")->activeInHierarchy());
    EXPECT_FALSE(game.harness.engine().input().screenBlocked()) << "the results take touches again";
}

// The other player's play as it is watched: its circles on the field, a second into the song.
TEST_F(WatchingAnotherPlayerTest, TheWatchedPlayDrawsTheOtherPlayersCircles) {
    PlayerGame game(rig, first);
    ASSERT_NO_FATAL_FAILURE(game.endPlayIntoResults());
    ASSERT_GE(game.watchTheOtherRow(false), 0);
    ReplayWatch* watch = game.openedWatch();
    ASSERT_NE(watch, nullptr);
    game.harness.runFor(1.2);
    ASSERT_FALSE(watch->isOver());
    const auto file = folders / "watching-another-player.png";
    ASSERT_TRUE(testing::shootEngine(game.harness.engine(), file, 0.3));
    const testing::Picture picture(file);
    ASSERT_TRUE(picture.loaded());
    // Between the score ring and the lane buttons (540 × 960 pixels; the buttons' tops at y 578): the falling
    // circles, bright and saturated against the dark field.
    int circle = 0;
    for (int y = 200; y < 570; ++y) {
        for (int x = 0; x < 540; ++x) {
            const testing::Rgb seen = picture.at(x, y);
            if (std::max({seen.r, seen.g, seen.b}) > 200 && std::min({seen.r, seen.g, seen.b}) < 90) ++circle;
        }
    }
    EXPECT_GT(circle, 3000) << "the watched play's circles on the field";
}

}  // namespace
}  // namespace beatfall
