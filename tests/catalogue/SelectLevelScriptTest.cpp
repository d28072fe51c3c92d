// The difficulty panel on a screen of the deterministic backend, over the song's stored rewards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/MyListItem.h"
#include "catalogue/SelectLevelScript.h"
#include "catalogue/rules/MusicListActions.h"
#include "economy/rules/DBUtils.h"
#include "engine/Node.h"
#include "play/rules/BestReplays.h"
#include "screens/SelectLevelLayout.h"
#include "support/FileText.h"
#include "support/ScreenHarness.h"
#include "support/ScriptedGameServicesClient.h"

namespace beatfall {
namespace {

// Stands in for the song list behind the panel and writes down what the panel asks of it. Calls
// these tests don't look at do nothing.
class RecordingList : public MusicListActions {
public:
    void onStartBtnClicked(const MusicItemWrapper&) override {}
    void onDownloadClicked(const MusicItemWrapper&) override {}
    void onPlaySampleClicked(const MusicItemWrapper&) override {}
    void onPauseSampleClicked(const MusicItemWrapper&) override {}
    void onRetryClicked() override {}
    void openAdLockLoadedSuccessfully() override {}
    void startGame(const MusicItemWrapper& entry, Difficulty difficulty) override {
        // Kept as "song:difficulty", with 1 for easy, 2 for medium and 3 for hard, so "30:3" is
        // song 30 on hard. The order of the starts is kept too.
        started.push_back(std::to_string(entry.id) + ":" + std::to_string(difficulty.number()));
    }
    void hideLevelDialog() override { ++hidden; }
    void watchBestReplay(const MusicItemWrapper& entry) override { watched.push_back(entry.id); }
    // Kept apart from watchBestReplay, so a test can tell a replay handed over as bytes from the
    // best one kept on the device.
    void watchReplayFile(const MusicItemWrapper& entry, std::vector<std::uint8_t> replayFile) override {
        watchedFiles.emplace_back(entry.id, std::move(replayFile));
    }

    std::vector<std::int32_t> watched;
    std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> watchedFiles;

    std::vector<std::string> started;
    int hidden = 0;
};

class SelectLevelScriptTest : public ::testing::Test {
protected:
    // The builder passed to registerScreen sets the panel pointer, so the pointer is null until
    // the screen has been loaded. The panel gets the recording list and the scripted services in
    // place of real ones.
    SelectLevelScriptTest() {
        harness.engine().screens().registerScreen("list", ScreenDefinition{{}, [this](Scene& scene) {
                                                                               panel = &SelectLevelLayout::build(
                                                                                   scene.canvas(), &list, &services);
                                                                           }});
        harness.loadScreen("list");
    }

    // Opens the panel for song 30 with the given stored stars and cups.
    void open(std::int32_t stars, std::int32_t cups, std::string leaderboardId = "CgkI4ZqH8vYFEAIQBw") {
        // The rewards are stored before the song's level is read from them and before the panel
        // turns active, so that the locks and stars shown belong to these numbers.
        DBUtils::setStarsCountForece(30, stars);
        DBUtils::setCupCount(30, cups);
        MusicItemWrapper song;
        song.id = 30;
        song.title = "Rain - Night Band";
        song.leaderboardId = std::move(leaderboardId);
        song.msl = 10000;
        song.setLevel(DBUtils::getLevelCounts(30));
        // The song reaches the panel through a static selection, not through an argument, so it
        // must be set before the panel is activated.
        SelectLevelScript::setSelectedMusicItemWrapper(song);
        // Off and then on, because a panel that is already active would not go through its
        // activation again. This lets a test call open a second time after changing what is
        // stored.
        panel->node().setActive(false);
        panel->node().setActive(true);
        harness.backend().step();
    }
    // The animation is the panel's answer to a tap on a locked difficulty.
    bool playsAttention() const { return panel->selectLevelAnimator->animator->isPlaying(); }

    testing::ScreenHarness harness;
    RecordingList list;
    ScriptedGameServicesClient services;
    SelectLevelScript* panel = nullptr;
};

// The two locks are independent: medium looks at the stars, where 2 are too few and 3 are enough,
// and hard looks at the cups, where 1 is enough. Hard can therefore be open while medium is still
// locked.
TEST_F(SelectLevelScriptTest, TwoStarsAndACupOpenHardButNotMedium) {
    open(2, 1);
    EXPECT_TRUE(panel->mediumLock->activeSelf());
    EXPECT_FALSE(panel->hardLock->activeSelf());
    EXPECT_TRUE(panel->_hardBgEnables->activeSelf());
    EXPECT_EQ(panel->selectLevelDialogText->label->text, DifficultyOffer::kMediumNeeds);
    // The panel shows only the part of "Rain - Night Band" before the dash.
    EXPECT_EQ(panel->title->label->text, "Rain");
    // The handler is called directly on the locked difficulty: it must play the animation and
    // leave the list without a start.
    panel->onMeduimSelected();
    EXPECT_TRUE(playsAttention());
    EXPECT_TRUE(list.started.empty());
    panel->onHardSelected();
    panel->onEasySelected();
    EXPECT_EQ(list.started, (std::vector<std::string>{"30:3", "30:1"}));
}

TEST_F(SelectLevelScriptTest, ThreeStarsWithoutACupLockOnlyHard) {
    open(3, 0);
    EXPECT_FALSE(panel->mediumLock->activeSelf());
    EXPECT_TRUE(panel->hardLock->activeSelf());
    EXPECT_EQ(panel->selectLevelDialogText->label->text, DifficultyOffer::kHardNeeds);
    // The third star, at index 2, is coloured because the song has 3 stars.
    EXPECT_EQ(panel->stars[2]->sprite->color, MyListItem::redColor);
    panel->onHardSelected();
    EXPECT_TRUE(list.started.empty());
    panel->onMeduimSelected();
    EXPECT_EQ(list.started, std::vector<std::string>{"30:2"});
    // Going back is handed to the list, which hides the dialog; the panel does not do it by
    // itself.
    panel->onBackCliked();
    EXPECT_EQ(list.hidden, 1);
}

TEST_F(SelectLevelScriptTest, ASongWithoutALeaderboardHasNoLeaderboardButton) {
    open(3, 1, "");
    EXPECT_FALSE(panel->moreBtn->activeSelf());
    EXPECT_EQ(panel->selectLevelDialogText->label->text, "");
    // Called although the button is hidden, so this checks the handler itself and not just the
    // button's visibility.
    panel->onMoreDetailsClicked();
    EXPECT_EQ(services.completions().pending(), 0U) << "nothing is asked of the game services";
}

TEST_F(SelectLevelScriptTest, TheLeaderboardReportsTheBestAndAdoptsAHigherBoardScore) {
    // Stored before open, since the panel shows the best right after it is activated, in Persian
    // digits.
    DBUtils::setMusicBest(30, 4000, 10000);
    open(3, 1);
    EXPECT_EQ(panel->yourBest->label->text, "۴۰۰۰");
    services.setBoardScore("CgkI4ZqH8vYFEAIQBw", 5000);
    // The scripted services hold their answers back until releaseAll. That makes the time in
    // between visible, when the button gives way to the loading sign.
    panel->onMoreDetailsClicked();
    EXPECT_FALSE(panel->moreBtn->activeSelf());
    EXPECT_TRUE(panel->loading->activeSelf());
    services.completions().releaseAll();
    EXPECT_TRUE(panel->moreBtn->activeSelf());
    // The device's 4000 is reported first. The board holds 5000, which is higher, so the panel
    // then takes that over as the best it shows.
    EXPECT_EQ(services.reports().front().score, 4000);
    EXPECT_EQ(services.shownLeaderboards(), std::vector<std::string>{"CgkI4ZqH8vYFEAIQBw"});
    EXPECT_EQ(panel->yourBest->label->text, "۵۰۰۰");
}

TEST_F(SelectLevelScriptTest, ARefusedSignInBringsTheButtonBackAndReportsNothing) {
    open(3, 1);
    // The refusal also arrives only with releaseAll, and it has to undo the busy look as a success
    // would. Otherwise the player could not try again.
    services.setSignInAccepted(false);
    panel->onMoreDetailsClicked();
    services.completions().releaseAll();
    EXPECT_TRUE(panel->moreBtn->activeSelf());
    EXPECT_FALSE(panel->loading->activeSelf());
    EXPECT_TRUE(services.reports().empty());
}

// With a score server the button opens the song's online board; the device's board is not reported to. A row's
// replay watched from the board goes to the list as a watch of the panel's song.
TEST_F(SelectLevelScriptTest, WithAScoreServerTheLeaderboardButtonOpensTheSongsOnlineBoard) {
    std::vector<std::int64_t> opened;
    OnlineSongBoard::WatchReplay watch;
    // Setting this callback is what turns the button away from the game services. The test keeps
    // the watch function that the panel passes along and later calls it as the board would.
    panel->showOnlineBoard = [&](std::int64_t songId, OnlineSongBoard::WatchReplay given) {
        opened.push_back(songId);
        watch = std::move(given);
    };
    open(3, 1);
    panel->onMoreDetailsClicked();
    EXPECT_EQ(opened, std::vector<std::int64_t>{30});
    EXPECT_EQ(services.completions().pending(), 0U);
    EXPECT_TRUE(panel->moreBtn->activeSelf()) << "no busy look on the button: the board shows its own";

    // Calling an empty function object would throw, so the test stops here if the panel passed
    // none.
    ASSERT_TRUE(watch);
    // The replay comes as a string and must reach the list as the same four bytes, together with
    // the song's id.
    watch(30, "BFRP");
    ASSERT_EQ(list.watchedFiles.size(), 1U);
    EXPECT_EQ(list.watchedFiles[0].first, 30);
    EXPECT_EQ(list.watchedFiles[0].second, (std::vector<std::uint8_t>{'B', 'F', 'R', 'P'}));
    EXPECT_TRUE(list.watched.empty()) << "not the kept best";
}

// The song's kept best replay is offered to watch, by touch and by the keyboard's focus ring; without one, not.
TEST_F(SelectLevelScriptTest, OffersTheKeptBestReplayToWatchByTouchAndKeyboard) {
    open(3, 1);
    EXPECT_FALSE(panel->watchBestBtn->activeSelf()) << "no best replay kept yet";
    const std::filesystem::path kept = BestReplays::fileOf(harness.engine().paths().dataDir, 30);
    // The folder for replays need not exist yet, and writing a file does not create it.
    std::filesystem::create_directories(kept.parent_path());
    testing::writeFile(kept, "BFRP");
    // Opened again because the panel looks for the replay when it is activated; the file alone
    // does not bring the button up.
    open(3, 1);
    ASSERT_TRUE(panel->watchBestBtn->activeSelf());

    // The tap goes to the button's place on the screen, so it takes the whole touch path and not
    // just the handler.
    harness.tap(harness.screenOfNode(*panel->watchBestBtn));
    harness.runFor(0.1);
    EXPECT_EQ(list.watched, std::vector<std::int32_t>{30});
    // Stops after 12 presses, so a button that is missing from the focus ring fails the next check
    // and does not loop forever.
    for (int tab = 0; tab < 12 && harness.engine().focusedButton() != panel->watchBestBtn; ++tab) {
        harness.pressKeys({"Tab"});
    }
    ASSERT_EQ(harness.engine().focusedButton(), panel->watchBestBtn);
    harness.pressKeys({"Return"});
    harness.runFor(0.1);
    // The second 30 comes from the keyboard; the first is still there from the tap.
    EXPECT_EQ(list.watched, (std::vector<std::int32_t>{30, 30}));
    EXPECT_TRUE(list.started.empty()) << "a watch starts no play";
}

}  // namespace
}  // namespace beatfall
