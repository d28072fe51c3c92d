// The road from the menu's music list to a play, on the sample catalogue the build publishes: a fresh data folder
// starts, a free song downloads through its row, its difficulty panel opens and it plays to its results; a
// coin-locked song opens with coins; what is stored survives a restart; a corrupt cached level and a second tap
// cost no heart.
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/MyAdLoader.h"
#include "ads/rules/MyRewardedAdLoader.h"
#include "analytics/rules/AnalyticsHelper.h"
#include "analytics/rules/WalletAnalytics.h"
#include "app/AutoPlayer.h"
#include "catalogue/DownloadHelper.h"
#include "catalogue/ListController.h"
#include "catalogue/MyListItem.h"
#include "catalogue/SelectLevelScript.h"
#include "catalogue/rules/ContentAddresses.h"
#include "catalogue/rules/DataMigration.h"
#include "catalogue/rules/UnlockRules.h"
#include "economy/HeartDialogScript.h"
#include "economy/NoHeartDialogScript.h"
#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/storage/PreferenceStore.h"
#include "game/ContentCache.h"
#include "game/PlayerTexts.h"
#include "level/CameraScript.h"
#include "menu/CustomDialogScript.h"
#include "play/BoosterPanelScript.h"
#include "play/EndDialogScript.h"
#include "screens/MenuScreenLayout.h"
#include "screens/PlayScreenLayout.h"
#include "screens/StartupScreenLayout.h"
#include "support/ScriptedNativeAdService.h"
#include "support/ScriptedPrimaryAnalyticsClient.h"
#include "support/ScriptedRewardedVideoService.h"
#include "support/ScriptedSecondaryAnalyticsClient.h"
#include "support/FileText.h"
#include "support/MenuPages.h"
#include "support/ScreenHarness.h"
#include "support/TempDir.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall {
namespace {

// Root of the sample catalogue. The tests copy from its musics, previews, levels and api/e folders
// and never write into it, so one published copy serves them all.
const std::filesystem::path kCatalogue = BEATFALL_CATALOGUE_DIR;
// The tests depend on how the catalogue locks each id and on its category: the pop songs are
// reached with openMenu(), the electronic ones with openMenu(1). A change to the sample data that
// moves or re-prices one of these songs breaks the tests that use it.
constexpr std::int32_t kFreeSong = 7;  // pop, free
constexpr std::int32_t kCoinSong = 3;  // electronic, 150 coins
constexpr std::int32_t kOnDevice = 2;  // pop, free
constexpr std::int32_t kVideoSong = 5;  // electronic, a video

// Every test gets a fresh fixture with its own harness. The usual order is to set up the wallet,
// put songs on the device, call openMenu, and then drive the ListController or a row view
// directly. Songs go on the device before the list page opens, and such a song then leads the
// list, which is why many tests take it from front().
class MusicListFlow : public ::testing::Test {
protected:
    // The address is set before any screen loads, so whatever screen a test opens first already
    // reads the sample catalogue.
    MusicListFlow() { useCatalogue(); }

    void useCatalogue() { harness.engine().settings().set(ContentAddresses::kSetting, "file://" + kCatalogue.string()); }
    // Dereferences the current screen without a check, so call it only once a screen is up;
    // onScreen copes with none. The reference is to the scene of the moment: ask again after a
    // screen change.
    Scene& scene() { return *harness.engine().screens().current(); }
    // False, not a crash, while there is no current screen, so it can serve as the condition of a
    // wait that spans a screen change.
    bool onScreen(const char* name) {
        const Scene* current = harness.engine().screens().current();
        return current != nullptr && current->name() == name;
    }

    // Files take real time to arrive; the frames around them are simulated.
    bool runUntil(const std::function<bool()>& condition, double realSeconds = 30) {
        // The limit counts real seconds, unlike harness.runUntil, which the tests use with
        // simulated seconds for stretches such as a play or a clip running out. The result says
        // whether the condition came true, so callers assert it.
        return harness.runUntilInRealTime(condition, realSeconds);
    }

    // The menu, its list tab tapped and the list page of category `category` open, its songs shown.
    ListController& openMenu(std::size_t category = 0) {
        // The helper lives on the persistent node and outlasts screen changes, so one that already
        // exists is kept; a second would compete for Instance().
        if (DownloadHelper::Instance() == nullptr) DownloadHelper::createIn(harness.engine().screens().persistent());
        // Both screens are registered before the menu loads: the menu because it is loaded by name
        // on the next step, the play screen because a started song moves on to it.
        MenuScreenLayout::registerWith(harness.engine());
        registerPlayScreen(harness.engine());
        harness.loadScreen(MenuScreenLayout::kScreenName);
        testing::pressTab(harness.engine(), "ListTab");
        CategoryPageScript& categories = testing::categoryPageOf(harness.engine());
        EXPECT_TRUE(runUntil([&] { return categories.answered(); }));
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void. If the category is missing, at() below throws and ends the test.
        EXPECT_GT(categories.tiles().size(), category);
        categories.tiles().at(category)->onClick();
        ListController& list = *testing::openList(harness.engine());
        EXPECT_TRUE(runUntil([&] {
            const auto& rows = list.musicsItemListData();
            // Looks at the last row, since the first may be the "not downloaded" header. Only real
            // songs have a positive id, so a lone loading or retry row keeps the wait going.
            return !rows.empty() && rows.back().id > 0;
        }));
        return list;
    }

    // The row view showing the song (the list's window shows every sample category's rows).
    MyListItem* rowOf(std::int32_t songId) {
        std::vector<Node*> open{&testing::openList(harness.engine())->node()};
        while (!open.empty()) {
            Node* node = open.back();
            open.pop_back();
            if (auto* row = node->getComponent<MyListItem>()) {
                // A row view may hold no item, so the item is checked before its id is read.
                if (row->cerrentMusicItem() && row->cerrentMusicItem()->id == songId) return row;
            }
            for (const auto& child : node->children()) open.push_back(child.get());
        }
        return nullptr;
    }

    // Finds the dialog by name in the current scene, hidden or not: a test reads activeSelf() as
    // false through it after the back key. It needs the menu to be the current screen.
    SelectLevelScript& panel() {
        return *scene().canvas().find("SelectLevelDialog")->getComponent<SelectLevelScript>();
    }

    // A sample song on the device, as its download leaves it; `level` replaces its level file.
    void putOnDevice(std::int32_t id, std::optional<std::string> level = std::nullopt) {
        const ContentCache cache = ContentCache::onDevice();
        const std::string name = std::to_string(id);
        std::filesystem::copy_file(kCatalogue / "musics" / (name + ".mp3"), cache.musicFile(id));
        std::filesystem::copy_file(kCatalogue / "previews" / (name + ".mp3"), cache.previewFile(id));
        if (level) {
            // Only the level file is swapped; the music and preview stay good, so the song still
            // looks downloaded until its level is read.
            testing::writeFile(cache.metadataFile(id), *level);
        } else {
            std::filesystem::copy_file(kCatalogue / "levels" / (name + ".txt"), cache.metadataFile(id));
        }
        // The id alone is enough for the entry here; title and price come with the catalogue's
        // list.
        MusicItemWrapper entry;
        entry.id = id;
        DBUtils::insertMusicInDb(entry);
    }

    testing::ScreenHarness harness;
};

// Walks the whole way in one go, because each step needs the state the one before left: the
// migrated data and starting hearts from start-up, then the downloaded files, then the heart spent
// on the play.
TEST_F(MusicListFlow, AFreshStartThenAFreeSongDownloadsOpensItsPanelAndPlaysToItsResults) {
    StartupScreenLayout::openAsFirstScreen(harness.engine());
    ASSERT_TRUE(runUntil([&] { return onScreen(PlayScreenLayout::kScreenName); })) << "the tutorial on first launch";
    // Start-up has brought the fresh data folder to database version 3; the default of 0 would
    // show that no version was stored.
    EXPECT_EQ(harness.engine().preferences().getInt(DataMigration::DB_VERSION, 0), 3);
    // Read while the tutorial is on screen, so it also shows that the tutorial cost no heart.
    EXPECT_EQ(HeartUtils::getHeartCount(), HeartUtils::kStartingHearts);

    ListController& list = openMenu();
    EXPECT_EQ(list.categoryItem()->id, "pop");
    EXPECT_EQ(list.musicsItemListData().front().id, MusicItemWrapper::kHeaderRowId) << "nothing downloaded yet";
    // Taken before the download, so the check below asks for a drop of exactly one whatever the
    // size of the sample category.
    const std::int32_t notDownloaded = list.numOfNotDownloadedMusic();

    MyListItem* row = rowOf(kFreeSong);
    ASSERT_NE(row, nullptr);
    row->onDownloadClik();
    // First wait: the song's files reach the device. The row's look follows separately, so it gets
    // a wait of its own below.
    ASSERT_TRUE(runUntil([&] { return DownloadHelper::checkMuiscFiles(*row->cerrentMusicItem()); }));
    EXPECT_EQ(list.numOfNotDownloadedMusic(), notDownloaded - 1);
    ASSERT_TRUE(runUntil([&] { return row->look().action == MusicRowState::Action::Start; }, 5))
        << "the row turns to its start button";

    // The start button does not start the play by itself; it stores the chosen song for the panel
    // and shows the panel. The play begins with the difficulty tap.
    row->onStartBtnClicked();
    ASSERT_TRUE(panel().node().activeSelf()) << "the difficulty panel opens before the play";
    EXPECT_EQ(SelectLevelScript::selectedMusicItemWrapper()->id, kFreeSong);
    panel().onEasySelected();
    ASSERT_TRUE(runUntil([&] { return onScreen(PlayScreenLayout::kScreenName); }, 20));
    EXPECT_EQ(HeartUtils::getHeartCount(), HeartUtils::kStartingHearts - 1) << "one heart for the play";
    EXPECT_EQ(CameraScript::currentPlay().difficulty, Difficulty::easy());
    EXPECT_FALSE(CameraScript::currentPlay().isTutorial);

    // The player joins the scene that is current now, so the play screen must already be showing.
    AutoPlayer& player = AutoPlayer::joinPlayScreen(scene(), "perfect", 1);
    player.followThrough(FailureChoice::End);
    // Simulated time: 600 seconds of play and results pass as frames, not as waiting.
    ASSERT_TRUE(harness.runUntil([&] { return player.isThrough(); }, 600)) << "through the results";
    EXPECT_GE(DBUtils::getStarsCount(kFreeSong), 1) << "the play's rewards are the song's";
}

TEST_F(MusicListFlow, ACoinLockedSongOpensWithCoinsAndTheStoredStateSurvivesARestart) {
    // Brings the balance to exactly 200 whatever it was, so that the price of 150 leaves 50.
    HeartUtils::increaseCoin(200 - HeartUtils::getCoinCount());
    // This test skips the start-up screen, so no starting hearts were given and the count begins
    // at 0; adding 5 makes it 5.
    HeartUtils::increaseHeart(5);
    openMenu(1);
    MyListItem* row = rowOf(kCoinSong);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->look().action, MusicRowState::Action::Buy);
    row->onUnlouckWithCoinClicked();
    EXPECT_EQ(HeartUtils::getCoinCount(), 50);
    // No frame runs between the tap and this check: the row has to change its button within the
    // tap itself.
    EXPECT_EQ(row->look().action, MusicRowState::Action::Download) << "opened: it downloads now";

    // From here on only stored data counts. The row and list found earlier belong to the engine
    // run before, so the menu is opened and the row looked up afresh.
    harness.restart();
    useCatalogue();
    EXPECT_EQ(HeartUtils::getCoinCount(), 50);
    EXPECT_EQ(HeartUtils::getHeartCount(), 5);
    openMenu(1);
    MyListItem* again = rowOf(kCoinSong);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->look().action, MusicRowState::Action::Download) << "still open after the restart";
}

// The video that opens a song is asked for under a placement the ad loader prepared at start-up: a build setting,
// never an empty name.
TEST_F(MusicListFlow, AVideoLockedSongAsksForTheVideoTheAdLoaderPrepared) {
    ScriptedNativeAdService natives;
    ScriptedRewardedVideoService videos;
    // The video service goes in before the ad loader is created, and both get the same object, so
    // preparations and requests end up in one record.
    MyRewardedAdLoader::install(&videos, {});
    natives.completions().setImmediate(true);
    MyAdLoader::createIn(harness.engine().screens().persistent(), natives, &videos).loadAppOpenAds();
    openMenu(1);
    MyListItem* row = rowOf(kVideoSong);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->look().action, MusicRowState::Action::OpenWithVideo);
    row->onUnlouckWithVideoClicked();
    ASSERT_EQ(videos.requests().size(), 1U);
    EXPECT_EQ(videos.requests().front(), harness.engine().settings().text("unlockSongPlacement"));
    // Comparing with the setting alone would also pass if both texts were empty. Finding the name
    // among the preparations shows that the loader had really made this placement ready.
    EXPECT_NE(std::find(videos.preparations().begin(), videos.preparations().end(), videos.requests().front()),
              videos.preparations().end());
    // The loader keeps a pointer to a local of this test, so it is cleared before that local goes
    // out of scope.
    MyRewardedAdLoader::install(nullptr, {});
}

// A preview is a 15-second clip: once it has played out, its row offers to play it again.
TEST_F(MusicListFlow, APreviewThatPlaysToItsEndShowsItsPlayButtonAgain) {
    putOnDevice(kOnDevice);
    ListController& list = openMenu();
    MyListItem* row = rowOf(kOnDevice);
    ASSERT_NE(row, nullptr);
    row->onPlaySampleClicked();
    // Real time, because the clip's file has to be loaded before it sounds.
    ASSERT_TRUE(runUntil([&] { return list.isPreviewPlaying(); }, 10));
    EXPECT_TRUE(row->_selecetPanel_pause_sample_btn->activeSelf());
    // Simulated time: the 20 seconds leave room for the 15-second clip to run out.
    ASSERT_TRUE(harness.runUntil([&] { return !list.isPreviewPlaying(); }, 20)) << "the clip plays out";
    // A few more frames let the row swap its buttons after the list has noticed the end of the
    // clip.
    harness.runFor(0.05);
    EXPECT_TRUE(row->_selecetPanel_play_sample_btn->activeSelf());
    EXPECT_FALSE(row->_selecetPanel_pause_sample_btn->activeSelf());
    // The song's data in the list must be cleared as well as the view, or a row drawn from it
    // again would show the pause button.
    EXPECT_FALSE(list.musicsItemListData().front().isPlayingPreviewNow());
}

// The keyboard works the list as the mouse does: Enter on a row's download keeps the ring on that row (on its
// preview, the download turned into its progress), and the difficulty panel keeps the ring among its own buttons.
TEST_F(MusicListFlow, TheKeyboardStaysOnTheRowItDownloadsAndInsideTheDifficultyPanel) {
    // Two songs are needed: one still to download for the first half, and one on the device whose
    // start button opens the panel for the second.
    putOnDevice(kOnDevice);
    FortuneWheelTimer::updateLastWheelTurn();  // no free spin over the menu
    openMenu();
    MyListItem* row = rowOf(kFreeSong);
    ASSERT_NE(row, nullptr);
    // Climbs from the node to the root and counts the node itself as inside. A null node gives
    // false, so a ring that has vanished fails the check like one that has strayed.
    auto isInside = [](const Node* node, const Node& ancestor) {
        for (; node != nullptr; node = node->parent()) {
            if (node == &ancestor) return true;
        }
        return false;
    };
    // Stops on the first press that reaches the button. The limit of 80 only keeps a ring that
    // never gets there from looping forever; the assertion after the loop tells the two endings
    // apart.
    for (int press = 0; press < 80 && harness.engine().focusedButton() != row->_download_button; ++press) {
        harness.pressKeys({"Tab"});
    }
    ASSERT_EQ(harness.engine().focusedButton(), row->_download_button) << "Tab reaches the row's download";
    harness.pressKeys({"Return"});
    // The download button gives way to the progress within these frames, and that is when the ring
    // would be lost if it did not move on.
    harness.runFor(0.05);
    EXPECT_TRUE(isInside(harness.engine().focusedButton(), row->node())) << "the ring stays on the row";

    rowOf(kOnDevice)->onStartBtnClicked();
    ASSERT_TRUE(panel().node().activeSelf());
    for (int press = 0; press < 12; ++press) {
        harness.pressKeys({"Tab"});
        // Checked after each press and not just at the end, so a ring that slips out of the panel
        // and comes back still fails.
        EXPECT_TRUE(isInside(harness.engine().focusedButton(), panel().node())) << "Tab " << press;
    }
}

// The song passes as downloaded but its level cannot be read. The failure has to surface before
// the heart is spent and leave the list usable.
TEST_F(MusicListFlow, ACorruptCachedLevelKeepsTheHeartDeletesTheFileAndGivesTheListBack) {
    HeartUtils::increaseHeart(3);
    putOnDevice(kOnDevice, "not a level file");
    ListController& list = openMenu();
    ASSERT_EQ(list.musicsItemListData().front().id, kOnDevice);
    // Calls startGame directly and skips the panel, since only the opening of the song matters
    // here.
    list.startGame(list.musicsItemListData().front(), Difficulty::easy());
    // The opening is over once this flag falls. The checks below read what it left behind, so they
    // have to come after this wait.
    ASSERT_TRUE(runUntil([&] { return !list.isOpeningSong(); }, 10));
    EXPECT_TRUE(onScreen(MenuScreenLayout::kScreenName));
    EXPECT_EQ(HeartUtils::getHeartCount(), 3);
    EXPECT_FALSE(std::filesystem::exists(ContentCache::onDevice().metadataFile(kOnDevice))) << "the bad file goes";
    EXPECT_EQ(harness.engine().platform().toastText(), MyListItem::kTryAgain);
    EXPECT_FALSE(harness.engine().input().screenBlocked()) << "the list takes taps again";
    // Its start button now fetches the song again instead of playing it.
    list.onStartBtnClicked(list.musicsItemListData().front());
    EXPECT_TRUE(DownloadHelper::Instance()->isDownloading(kOnDevice));
}

// Sends every input that could start a second play while the first is opening: another startGame,
// the back key and a tap on the panel that was left open. With 3 hearts, one play leaves 2; a
// second spend would leave 1.
TEST_F(MusicListFlow, ASecondTapOrTheBackKeyWhileASongOpensSpendsNoSecondHeart) {
    HeartUtils::increaseHeart(3);
    putOnDevice(kOnDevice);
    ListController& list = openMenu();
    // A copy and not a reference, so the same song goes into each call even if the list rebuilds
    // its rows in between.
    const MusicItemWrapper song = list.musicsItemListData().front();
    list.onStartBtnClicked(song);
    list.startGame(song, Difficulty::easy());
    list.startGame(song, Difficulty::easy());
    harness.pressBack();
    panel().onEasySelected();
    ASSERT_TRUE(runUntil([&] { return onScreen(PlayScreenLayout::kScreenName); }, 20));
    EXPECT_EQ(HeartUtils::getHeartCount(), 2);
}

// The heart goes as the play screen has loaded in the background, the list stays two seconds more, and the spend
// reaches the analytics once: the wallet reports it, nothing else does.
TEST_F(MusicListFlow, ASongStartSpendsOneHeartReportedOnceAndThePlayShowsTwoSecondsLater) {
    ScriptedPrimaryAnalyticsClient primary;
    ScriptedSecondaryAnalyticsClient secondary;
    // The last argument runs each task on the spot, so the events are in the scripted client by
    // the time the test counts them.
    AnalyticsHelper::getInstance().start(&primary, &secondary, [](std::function<void()> task) { task(); });
    ASSERT_TRUE(primary.completeAvailabilityCheck());
    WalletAnalytics walletAnalytics;
    // HeartUtils keeps this pointer beyond the call, and the object is a local; it is set back to
    // null once the play shows.
    HeartUtils::setAnalytics(&walletAnalytics);
    HeartUtils::increaseHeart(3);
    putOnDevice(kOnDevice);
    ListController& list = openMenu();
    list.startGame(list.musicsItemListData().front(), Difficulty::easy());
    ASSERT_TRUE(runUntil([] { return HeartUtils::getHeartCount() == 2; }, 20));
    // Marks the first moment the lower count is seen. The hold is measured from here on the game
    // clock, which is why the list must still be on screen on the next check.
    const double spentAt = harness.engine().time().gameTime();
    EXPECT_TRUE(onScreen(MenuScreenLayout::kScreenName)) << "the heart goes before the play shows";
    ASSERT_TRUE(runUntil([&] { return onScreen(PlayScreenLayout::kScreenName); }, 20));
    // The 0.05 allows for the frames between the spend and the moments at which the two waits
    // notice a change.
    EXPECT_GE(harness.engine().time().gameTime() - spentAt, ListController::kHoldBeforePlaySeconds - 0.05);
    HeartUtils::setAnalytics(nullptr);

    int heartSpends = 0;
    for (const auto& event : primary.events()) {
        for (const auto& [name, value] : event.parameters) {
            // The event name keeps the three hearts added above out of the count, and the value
            // keeps out other currencies. The parameter's name is not looked at.
            if (event.name == "spend_virtual_currency" && value == AnalyticsValue(std::string("Heart"))) ++heartSpends;
        }
    }
    EXPECT_EQ(heartSpends, 1);
}

TEST_F(MusicListFlow, WithoutAHeartTheNoHeartDialogComesAndNothingElseChanges) {
    // No start-up screen ran, so no starting hearts were given. The test is meaningless with any
    // heart left, so this stops it.
    ASSERT_EQ(HeartUtils::getHeartCount(), 0);
    putOnDevice(kOnDevice);
    ListController& list = openMenu();
    list.startGame(list.musicsItemListData().front(), Difficulty::easy());
    // The refusal comes within the call: the opening never begins, so nothing has to be undone.
    EXPECT_FALSE(list.isOpeningSong());
    const Node* dialogHolder = harness.scene().canvas().find("noHeartDialog");
    ASSERT_NE(dialogHolder, nullptr);
    EXPECT_TRUE(dialogHolder->getComponent<NoHeartDialogScript>()->isShown()) << "the menu's no-heart dialog";
    // Half a second of frames gives a play started by mistake the chance to show itself before the
    // screen is checked.
    harness.runFor(0.5);
    EXPECT_TRUE(onScreen(MenuScreenLayout::kScreenName));
    EXPECT_TRUE(DownloadHelper::checkMuiscFiles(list.musicsItemListData().front())) << "the song's files stay";
}

TEST_F(MusicListFlow, ASongWhoseDownloadRunsCannotBeStarted) {
    HeartUtils::increaseHeart(3);
    putOnDevice(kOnDevice);
    ListController& list = openMenu();
    const MusicItemWrapper song = list.musicsItemListData().front();
    // A download may be started for a song whose files are already there. This makes the one state
    // under test: playable by its files, yet being fetched again.
    ASSERT_TRUE(DownloadHelper::Instance()->startDownloadFullLevelData(song));
    list.startGame(song, Difficulty::easy());
    EXPECT_FALSE(list.isOpeningSong());
    harness.runFor(0.5);
    // Hearts were available, so the running download is the reason for the refusal and no spend
    // follows later.
    EXPECT_EQ(HeartUtils::getHeartCount(), 3);
}

TEST_F(MusicListFlow, ASongListThatDoesNotComeShowsTheRetryRowAndARetryShowsTheSongs) {
    // A catalogue whose category list is there but whose song list is not (yet).
    const testing::TempDir catalogue;
    // The same folders as the real catalogue, but with the category file alone, so the categories
    // load and the song list fails.
    std::filesystem::create_directories(catalogue / "api/e");
    std::filesystem::copy_file(kCatalogue / "api/e/categories_Caffe.css", catalogue / "api/e/categories_Caffe.css");
    // Replaces the address the fixture set, before the menu loads and asks for the categories.
    harness.engine().settings().set(ContentAddresses::kSetting, "file://" + catalogue.path().string());
    // Repeats the steps of openMenu, which cannot be used here because it waits for song rows that
    // do not come.
    if (DownloadHelper::Instance() == nullptr) DownloadHelper::createIn(harness.engine().screens().persistent());
    MenuScreenLayout::registerWith(harness.engine());
    harness.loadScreen(MenuScreenLayout::kScreenName);
    testing::pressTab(harness.engine(), "ListTab");
    CategoryPageScript& categories = testing::categoryPageOf(harness.engine());
    ASSERT_TRUE(runUntil([&] { return !categories.tiles().empty(); }));
    categories.tiles().front()->onClick();
    ListController& list = *testing::openList(harness.engine());
    ASSERT_TRUE(runUntil([&] {
        const auto& rows = list.musicsItemListData();
        return rows.size() == 1 && rows[0].id == MusicItemWrapper::kRetryRowId;
    }));
    // There is no song to search by, so the tree is walked for a row view whose waiting panel is
    // showing.
    MyListItem* row = nullptr;
    std::vector<Node*> open{&list.node()};
    while (!open.empty() && row == nullptr) {
        Node* node = open.back();
        open.pop_back();
        if (auto* item = node->getComponent<MyListItem>(); item != nullptr && item->_waitingPanel->activeSelf())
            row = item;
        for (const auto& child : node->children()) open.push_back(child.get());
    }
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->_waitingPanel_retry->activeSelf()) << "the failed row offers a retry";
    EXPECT_EQ(row->_waitingPanel_text->label->text, MyListItem::kFailedText);

    // The missing file is put in place before the tap, so the retry finds it.
    std::filesystem::copy_file(kCatalogue / "api/e/musics_pop.css", catalogue / "api/e/musics_pop.css");
    row->onRetryClicked();
    // Checked right after the tap, with no frame in between: the retry row turns into the loading
    // row at once.
    EXPECT_EQ(list.musicsItemListData().back().id, MusicItemWrapper::kLoadingRowId) << "loading again";
    ASSERT_TRUE(runUntil([&] { return list.musicsItemListData().back().id > 0; }));
    // The sample's pop category has four songs and none is on the device, so all four count.
    EXPECT_EQ(list.numOfNotDownloadedMusic(), 4);
}

}  // namespace
}  // namespace beatfall

namespace beatfall {
namespace {

// The list page's back key, first match wins: an open heart or store panel (over the loading look) closes and the
// list comes back; the difficulty panel hides; then the page goes and the categories show.
TEST_F(MusicListFlow, TheListPagesBackKeyClosesTheStoreThenTheDifficultyPanelThenThePage) {
    HeartUtils::increaseHeart(3);
    putOnDevice(kOnDevice);
    ListController& list = openMenu();
    CameraListScript& page = *testing::openListPage(harness.engine());
    HeartDialogScript& store = *scene().canvas().find("store")->getComponent<HeartDialogScript>();

    // Puts the page into the loading look: after two frames the loading panel shows and the scroll
    // area is hidden. The store is opened on top of that, so one back press has to clear both.
    page.speedupParticleForOpenScene();
    harness.runFor(2.0 / 60);
    ASSERT_TRUE(page.loadingPanel->activeSelf());
    ASSERT_FALSE(page.scrollRect->activeSelf());
    store.onHeartCountClick();
    harness.pressBack();
    harness.runFor(0.05);
    EXPECT_FALSE(store.isOpen()) << "the store closes";
    EXPECT_TRUE(page.scrollRect->activeSelf()) << "the list comes back";
    EXPECT_FALSE(page.loadingPanel->activeSelf());
    ASSERT_EQ(testing::openListPage(harness.engine()), &page) << "and the page stays";

    list.onStartBtnClicked(list.musicsItemListData().front());
    ASSERT_TRUE(panel().node().activeSelf());
    harness.pressBack();
    harness.runFor(0.05);
    EXPECT_FALSE(panel().node().activeSelf());
    ASSERT_EQ(testing::openListPage(harness.engine()), &page);

    harness.pressBack();
    harness.runFor(0.05);
    EXPECT_EQ(testing::openListPage(harness.engine()), nullptr) << "the page goes";
    EXPECT_TRUE(scene().canvas().find(MenuScreenLayout::kCategoryPane)->activeSelf());
}

TEST_F(MusicListFlow, TheScoreDialogShowsTheTrustedScoreAsItIsAtTheTap) {
    // Set before the menu opens, because the header's chip takes its number when the page is made.
    DBUtils::setTrustedScore(120);
    openMenu();
    CameraListScript& page = *testing::openListPage(harness.engine());
    EXPECT_EQ(page.scoreText->label->text, "۱۲۰") << "the header's chip shows the score the page was made with";
    // Changed while the page is open, so the chip's number is out of date. The dialog reads the
    // score at the tap and must show 3456, in Persian digits, and not 120.
    DBUtils::setTrustedScore(3456);
    page.onScoreClicked();
    CustomDialogScript& dialog = *scene().canvas().find("customDialog")->getComponent<CustomDialogScript>();
    ASSERT_TRUE(dialog.isShown());
    EXPECT_EQ(dialog.title->label->text, std::string(CameraListScript::kScoreTitle) + "۳۴۵۶");
    EXPECT_EQ(dialog.text->label->text, CameraListScript::kScoreText);
    EXPECT_EQ(dialog.btnText->label->text, PlayerTexts::kGotIt) << "the dialog keeps its own button";
    dialog.onButtonClick();
    EXPECT_FALSE(dialog.isShown());
}

// A player's road: the tutorial on first launch, its results, the menu on home; the list tab, a category, a song,
// its difficulty, a booster chosen in the play's booster panel, the play to its results and back to the menu, now
// on the categories; and after a restart the wallet and the song's records as the play left them.
class PlayerRoad : public MusicListFlow {
protected:
    // The perfect player through the play and its results, then the results' way home.
    void playThroughToTheMenu() {
        AutoPlayer& player = AutoPlayer::joinPlayScreen(scene(), "perfect", 1);
        player.followThrough(FailureChoice::End);
        ASSERT_TRUE(harness.runUntil([&] { return player.isThrough(); }, 900)) << "through the results";
        // The results may already have led away from the play screen. The dialog is asked to go
        // home only if the play screen still shows.
        if (onScreen(PlayScreenLayout::kScreenName)) {
            scene().canvas().find("endDialogHolder")->getComponent<EndDialogScript>()->loadMenu();
        }
        ASSERT_TRUE(runUntil([&] { return onScreen(MenuScreenLayout::kScreenName); }));
        harness.runFor(0.1);
    }
};

TEST_F(PlayerRoad, FromTheTutorialThroughASongsPlayBackToTheMenuAndAfterARestart) {
    StartupScreenLayout::openAsFirstScreen(harness.engine());
    ASSERT_TRUE(runUntil([&] { return onScreen(PlayScreenLayout::kScreenName); })) << "the tutorial on first launch";
    playThroughToTheMenu();
    harness.runFor(0.1);
    EXPECT_TRUE(scene().canvas().find(MenuScreenLayout::kHomePane)->activeSelf()) << "after the tutorial: home";
    EXPECT_EQ(testing::tabbarOf(harness.engine()).selected(), TabbarScript::kHomeTab);

    // Done after the tutorial and before the list opens, so the list finds the song on the device
    // and start-up ran on a truly fresh folder.
    putOnDevice(kOnDevice);
    HeartUtils::increaseErrorBooster(1);
    // Read after one was added, so at least one can be chosen and the later check can ask for one
    // fewer.
    const std::int32_t errorBoosters = HeartUtils::getErrorBoosterCount();
    testing::pressTab(harness.engine(), "ListTab");
    CategoryPageScript& categories = testing::categoryPageOf(harness.engine());
    ASSERT_TRUE(runUntil([&] { return !categories.tiles().empty(); }));
    categories.tiles().front()->onClick();
    ListController& list = *testing::openList(harness.engine());
    ASSERT_TRUE(
        runUntil([&] { return !list.musicsItemListData().empty() && list.musicsItemListData().back().id > 0; }));
    // Taken just before the start, so whatever the tutorial did to the wallet does not disturb the
    // check for one heart less.
    const std::int32_t hearts = HeartUtils::getHeartCount();
    MyListItem* row = rowOf(kOnDevice);
    ASSERT_NE(row, nullptr);
    // getMusicBest takes this together with the id, so it is noted while the row still exists.
    const std::int64_t msl = row->cerrentMusicItem()->msl;
    row->onStartBtnClicked();
    panel().onEasySelected();
    ASSERT_TRUE(runUntil([&] { return onScreen(PlayScreenLayout::kScreenName); }, 20));

    BoosterPanelScript& boosters = *scene().canvas().find("boosters")->getComponent<BoosterPanelScript>();
    harness.runFor(0.2);
    boosters.onErrorBoosterClicked();
    // The tap only selects the booster; its count is compared once the play is over.
    EXPECT_TRUE(boosters.isBoosterSelected(BoosterKind::Error));
    playThroughToTheMenu();
    EXPECT_TRUE(scene().canvas().find(MenuScreenLayout::kCategoryPane)->activeSelf()) << "after a song: the list";
    EXPECT_EQ(testing::tabbarOf(harness.engine()).selected(), TabbarScript::kListTab);
    EXPECT_EQ(HeartUtils::getErrorBoosterCount(), errorBoosters - 1) << "the chosen booster was spent";
    EXPECT_EQ(HeartUtils::getHeartCount(), hearts - 1);
    // Noted from the live game and compared after the restart, so the test needs no fixed score or
    // coin reward.
    const std::int32_t stars = DBUtils::getStarsCount(kOnDevice);
    const std::int64_t best = DBUtils::getMusicBest(kOnDevice, msl);
    const std::int32_t coins = HeartUtils::getCoinCount();
    EXPECT_GE(stars, 1);

    harness.restart();
    useCatalogue();
    EXPECT_EQ(HeartUtils::getHeartCount(), hearts - 1);
    EXPECT_EQ(HeartUtils::getCoinCount(), coins);
    EXPECT_EQ(HeartUtils::getErrorBoosterCount(), errorBoosters - 1);
    EXPECT_EQ(DBUtils::getStarsCount(kOnDevice), stars);
    EXPECT_EQ(DBUtils::getMusicBest(kOnDevice, msl), best);
}

}  // namespace
}  // namespace beatfall
