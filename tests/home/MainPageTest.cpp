// The menu's home page on the headless harness, driven as a player would: the conversion panel in place of the
// wheel, the announcement, the back key, the wheel's button, the leaderboard, the reward video under the cap, the
// rate and social buttons and the main page's native ad.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "ads/rules/AdFrequencyCap.h"
#include "ads/rules/AdLoadChains.h"
#include "ads/rules/MyRewardedAdLoader.h"
#include "analytics/rules/AnalyticsHelper.h"
#include "economy/HeartDialogScript.h"
#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/storage/PreferenceStore.h"
#include "game/ConfigData.h"
#include "game/CountdownText.h"
#include "game/GameContext.h"
#include "game/PersianDigits.h"
#include "game/PlayerTexts.h"
#include "home/rules/AnnouncementPopup.h"
#include "home/rules/MainPageRewardButton.h"
#include "home/rules/UnlimitedHeartConversion.h"
#include "support/ScriptedGameServicesClient.h"
#include "support/ScriptedNativeAdService.h"
#include "support/ScriptedPrimaryAnalyticsClient.h"
#include "support/ScriptedRewardedVideoService.h"
#include "support/ScriptedSecondaryAnalyticsClient.h"
#include "support/FileText.h"
#include "support/MainPageScene.h"
#include "support/ScreenHarness.h"
#include "wheel/FortuneWheelManager.h"
#include "wheel/rules/FortuneWheelTimer.h"
#include "wheel/rules/WheelButtonCountdown.h"

namespace beatfall {
namespace {

// Drives a complete home page on a headless harness and checks what a player would see, own and
// open. A test prepares the stores and the scripted services, builds the page with open(), acts on
// nodes by path, then reads back node states, saved values and the services' logs. Scripted
// answers are held until their releaseAll(), which lets a test look at the waiting state first.
// Wall time is a field the tests move by hand, while harness.runFor() only runs frames, so stored
// waits and on-screen countdowns move apart unless both are advanced. Saved progress outlives the
// page, so a second open() plays a return to the menu.
constexpr const char* kConversion = "MainPageDialogs/unlimitedHeartChangedPanel";
constexpr const char* kPopup = "MainPageDialogs/popupPanel";
constexpr const char* kInstallPanel = "MainPageDialogs/downloadGooglePlayPanel";
// A fixed instant in milliseconds, the unit of kSpinEveryMillis, so that sums over days come out
// exact and no result depends on the machine's date.
constexpr std::int64_t kNow = 1'700'000'000'000;

class MainPage : public ::testing::Test {
protected:
    MainPage() {
        // The clock reads the field at each call, so assigning to now moves time for everything
        // that asks the context, even after the page is open.
        harness.context().wallClock = [this] { return now; };
        MyRewardedAdLoader::install(&videos, [this](std::string_view text) { videoToasts.emplace_back(text); });
        // As the first launch does: the first free spin comes a day later.
        FortuneWheelTimer::updateLastWheelTurn();
    }

    // Registers the screen before loading it, because it is loaded by name, and does so on each
    // call so that a test can pass other services. The scripted game services are filled in only
    // when the test gave none and withGames is still true. The 0.1 s of frames lets the page
    // settle, and it also takes 0.1 s off any countdown.
    void open(testing::MainPageScene::Services services = {}) {
        if (services.gameServices == nullptr && withGames) services.gameServices = &games;
        testing::MainPageScene::registerWith(harness.engine(), services);
        harness.loadScreen(testing::MainPageScene::kScreenName);
        harness.runFor(0.1);
    }
    // Throws on a missing node, so a wrong path fails with its name instead of a null dereference.
    // Paths start at the canvas.
    Node& node(const std::string& path) {
        Node* found = harness.scene().canvas().find(path);
        if (found == nullptr) throw std::logic_error("no " + path + " on the home page");
        return *found;
    }
    bool shown(const std::string& path) { return node(path).activeInHierarchy(); }
    // Works only for nodes that carry a label. It returns a reference to the live text, so copy it
    // if the value must survive later frames.
    const std::string& text(const std::string& path) { return node(path).label->text; }
    // Taps the node's place on the screen instead of calling its handler, then runs a few frames
    // so that the effects are there for the next check.
    void tap(const std::string& path) {
        harness.tap(harness.screenOfNode(node(path)));
        harness.runFor(0.05);
    }
    void back() {
        harness.pressBack();
        harness.runFor(0.05);
    }
    MianPageCameraScript& page() { return testing::MainPageScene::script(harness.scene()); }
    FortuneWheelManager& wheel() { return *node("fortuneWheel").getComponent<FortuneWheelManager>(); }
    PreferenceStore& store() { return harness.context().store(); }
    // An opener that writes the address it was given where the test reads it.
    std::filesystem::path recordOpenedAddresses() {
        const auto opener = harness.dataDir().path() / "opener.sh";
        // The opener receives the address as its first argument. It prints it without a trailing
        // newline, so a test can compare the whole file with the expected address.
        testing::writeFile(opener, "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened().string() + "'\n");
        // A freshly written file is not executable, and the platform could not start the script
        // without this.
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        harness.engine().platform().setUrlOpener(opener.string());
        return opened();
    }
    std::filesystem::path opened() const { return harness.dataDir().path() / "opened.txt"; }
    // The opener runs as a process of its own, so its file appears some time after the tap. This
    // polls every 10 ms up to 500 times, about 5 s, and returns an empty string if nothing came.
    // The file is removed after reading, so that the next wait cannot take an old address for a
    // new one.
    std::string waitForOpened() {
        for (int wait = 0; wait < 500 && !std::filesystem::exists(opened()); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!std::filesystem::exists(opened())) return {};
        std::string address = testing::readFile(opened());
        std::filesystem::remove(opened());
        return address;
    }

    // Stands before harness so that it is destroyed after it, since the harness's wall clock reads
    // this field.
    std::int64_t now = kNow;
    testing::ScreenHarness harness;
    ScriptedRewardedVideoService videos;
    ScriptedGameServicesClient games;
    // Read by open(), so a test that wants a page without game services must clear it first.
    bool withGames = true;
    std::vector<std::string> videoToasts;
};

TEST_F(MainPage, AFormerUnlimitedHeartPlayerIsOfferedCoinsOnceInPlaceOfTheWheel) {
    // The constructor stamped the last spin at kNow, so two days later the wheel is a full day
    // overdue. One day exactly would not do: the wheel does not open by itself then, and finding
    // it closed would not show that the panel held it back.
    now = kNow + 2 * FortuneWheelTimer::kSpinEveryMillis;  // a free spin is due
    store().setInt(UnlimitedHeartConversion::kKey, 1);
    const std::int32_t coins = HeartUtils::getCoinCount();
    open();
    EXPECT_TRUE(shown(kConversion));
    EXPECT_FALSE(wheel().isShown()) << "the panel comes in place of the wheel";

    tap(std::string(kConversion) + "/Face/Accept");
    EXPECT_FALSE(shown(kConversion));
    EXPECT_EQ(HeartUtils::getCoinCount(), coins + UnlimitedHeartConversion::kCoins);
    // The default of -1 tells a stored 0 from a missing key: accepting must write the flag down,
    // not just drop it.
    EXPECT_EQ(store().getInt(UnlimitedHeartConversion::kKey, -1), 0);

    open();
    EXPECT_FALSE(shown(kConversion)) << "once";
    EXPECT_TRUE(wheel().isShown()) << "and the due wheel opens by itself again";
    EXPECT_EQ(HeartUtils::getCoinCount(), coins + UnlimitedHeartConversion::kCoins);
}

TEST_F(MainPage, TheBackKeyLeavesTheConversionPanelWithoutCoinsAndItReturnsWithThePage) {
    store().setInt(UnlimitedHeartConversion::kKey, 1);
    const std::int32_t coins = HeartUtils::getCoinCount();
    open();
    // Closing is not accepting. The stored flag stays 1 and no coins are paid, so the next page
    // offers the conversion again.
    back();
    EXPECT_FALSE(shown(kConversion));
    EXPECT_EQ(HeartUtils::getCoinCount(), coins);
    EXPECT_FALSE(harness.engine().platform().quitRequested()) << "the key only closed the panel";
    open();
    EXPECT_TRUE(shown(kConversion));
}

TEST_F(MainPage, AnAnnouncementShowsUntilClosedAndANewTextShowsAgain) {
    // The text is pasted into the JSON unescaped, so a sample may hold no quotes or backslashes.
    const auto configWith = [](const std::string& dialog) {
        return R"({"heart60Price": 90, "dialog": ")" + dialog + R"("})";
    };
    struct Case {
        std::string lastClosed;
        std::string announced;
        bool popup;
    };
    // The rows cover a text already closed, an empty text, a first text, and a text that differs
    // from the closed one. The order matters: the last row leaves the popup open for the steps
    // after the loop, with an older text still stored as closed.
    for (const Case& sample : {Case{"آهنگ تازه", "آهنگ تازه", false}, Case{"آهنگ تازه", "", false},
                               Case{"", "جشنواره سکه", true}, Case{"آهنگ تازه", "جشنواره سکه", true}}) {
        SCOPED_TRACE(sample.announced);
        store().setString(AnnouncementPopup::kLastClosedKey, sample.lastClosed);
        ASSERT_TRUE(ConfigData::saveConfig(configWith(sample.announced)));
        // Each round builds a new page, so the popup's state follows from the values stored just
        // above and not from the round before.
        open();
        EXPECT_EQ(shown(kPopup), sample.popup);
        if (sample.popup) {
            EXPECT_EQ(text(std::string(kPopup) + "/Face/popupText"), sample.announced);
        }
    }

    tap(std::string(kPopup) + "/Face/Close");
    EXPECT_FALSE(shown(kPopup));
    // Closing stores the announced text itself, which is what the next page compares with. A plain
    // closed flag would also silence later announcements.
    EXPECT_EQ(store().getString(AnnouncementPopup::kLastClosedKey, ""), "جشنواره سکه");
    open();
    EXPECT_FALSE(shown(kPopup)) << "a closed text never shows again";
}

TEST_F(MainPage, AnAnnouncementArrivingAfterThePageWasMadeOpensThePopupThen) {
    open();
    EXPECT_FALSE(shown(kPopup));
    ASSERT_TRUE(ConfigData::saveConfig(R"({"heart60Price": 90, "dialog": "جشنواره سکه"})"));
    // No frames run between the save and this check, so the waiting page must be told within
    // saveConfig itself.
    EXPECT_TRUE(shown(kPopup));
    EXPECT_EQ(text(std::string(kPopup) + "/Face/popupText"), "جشنواره سکه");
}

// The page's wait for the configuration outlives it: an answer after the menu went must reach nothing (the
// sanitizers of the test build see a call into the gone page).
TEST_F(MainPage, AnAnnouncementArrivingAfterThePageWentReachesNothing) {
    open();
    // An empty screen is enough here: loading it takes the home page down while its wait for the
    // configuration may still be registered.
    harness.engine().screens().registerScreen("elsewhere", ScreenDefinition{{}, [](Scene&) {}});
    harness.loadScreen("elsewhere");
    EXPECT_TRUE(ConfigData::saveConfig(R"({"heart60Price": 90, "dialog": "جشنواره سکه"})"));
    EXPECT_EQ(store().getString(AnnouncementPopup::kLastClosedKey, ""), "");
}

TEST_F(MainPage, TheBackKeyWithNothingOpenSignsOutAndQuits) {
    open();
    back();
    EXPECT_EQ(games.signOuts(), 1);
    EXPECT_TRUE(harness.engine().platform().quitRequested());
}

TEST_F(MainPage, TheBackKeyClosesTheWheelThenTheInstallPanelBeforeItQuits) {
    withGames = false;
    open();
    tap("Home/MainPage/RoundButtons/Leaderboard/Button");  // without game services: the install panel
    ASSERT_TRUE(shown(kInstallPanel));
    EXPECT_TRUE(page().isInSettingProcess());
    // Opened while the install panel is still up, to have two layers for the key to take off.
    wheel().show();  // the wheel lies above the page's dialogs
    harness.runFor(0.05);

    // Each press takes one layer: the wheel first, then the panel, and only the third press, with
    // nothing left open, quits.
    back();
    EXPECT_FALSE(wheel().isShown());
    EXPECT_TRUE(shown(kInstallPanel));
    back();
    EXPECT_FALSE(shown(kInstallPanel));
    // Leaving by the back key also ends the setting process. The Install button differs: it closes
    // the panel but keeps this state for the player's return.
    EXPECT_FALSE(page().isInSettingProcess());
    EXPECT_FALSE(harness.engine().platform().quitRequested());
    back();
    EXPECT_TRUE(harness.engine().platform().quitRequested());
}

TEST_F(MainPage, TheBackKeyThatClosesTheStoreDoesNotQuit) {
    open();
    HeartDialogScript* storeDialog = nullptr;
    // The store dialog is looked up by its component among the canvas's direct children, so it
    // must not be moved deeper into the tree without changing this search.
    for (const auto& child : harness.scene().canvas().children()) {
        if (auto* found = child->getComponent<HeartDialogScript>()) storeDialog = found;
    }
    ASSERT_NE(storeDialog, nullptr);
    storeDialog->onHeartCountClick();
    harness.runFor(0.05);
    ASSERT_TRUE(storeDialog->isOpen());
    back();
    EXPECT_FALSE(storeDialog->isOpen());
    EXPECT_FALSE(harness.engine().platform().quitRequested());
    // Signing out belongs to quitting, so a count of 0 shows that the key press stopped at the
    // dialog.
    EXPECT_EQ(games.signOuts(), 0);
}

TEST_F(MainPage, TheWheelButtonReadsReadyTheMomentTheDayIsOverAndCountsDownBefore) {
    const std::string caption = "Home/MainPage/WheelButton/Caption/fortuneWheelBtnText";
    // The two limits differ at this point: with 0 left the button is ready, but the wheel opens by
    // itself only once the remaining time has gone below 0.
    now = kNow + FortuneWheelTimer::kSpinEveryMillis;  // remaining exactly 0
    open();
    EXPECT_EQ(text(caption), WheelButtonCountdown::kReadyText);
    EXPECT_TRUE(page().canUseWheel());
    EXPECT_FALSE(wheel().isShown()) << "the wheel opens by itself only after more than a day";

    now = kNow + FortuneWheelTimer::kSpinEveryMillis - 90'000;  // a minute and a half left
    open();
    // It reads 01:29 and not 01:30 because open() has already run 0.1 s of frames: 90 - 0.1 = 89.9
    // s, and the fraction is cut, which leaves 89 s.
    EXPECT_EQ(text(caption), PersianDigits::of("01:29"));
    // The field now stands still during these frames, so the ready text can only come from the
    // countdown that the frames drive.
    harness.runFor(90);
    EXPECT_EQ(text(caption), WheelButtonCountdown::kReadyText) << "counted down on the frames";
}

TEST_F(MainPage, TheLeaderboardRaisesTheDevicesScoreButNeverLowersIt) {
    struct Case {
        std::int64_t device;
        std::int64_t board;
        std::int64_t shown;
    };
    // The higher total wins both ways: 1200 on the device with 5400 on the board gives 5400, and
    // 5400 with 1200 stays 5400.
    for (const Case& sample : {Case{1200, 5400, 5400}, Case{5400, 1200, 5400}}) {
        SCOPED_TRACE(sample.board);
        DBUtils::setTrustedScore(sample.device);
        open();
        // The board's id is read from the page's script, so the score can be set only after
        // open().
        games.setBoardScore(page().AllLeaderboardId, sample.board);
        tap("Home/MainPage/RoundButtons/Leaderboard/Button");
        // Nothing has been answered yet, so the waiting mark stands in the button's place. The
        // loop below releases answers until none is pending, including any that were queued by an
        // earlier answer.
        EXPECT_TRUE(shown("Home/MainPage/RoundButtons/Leaderboard/scoreWating"));
        EXPECT_FALSE(shown("Home/MainPage/RoundButtons/Leaderboard/Button"));
        while (games.completions().pending() > 0) games.completions().releaseAll();
        harness.runFor(0.05);
        EXPECT_EQ(DBUtils::getTrustedScore(), sample.shown);
        EXPECT_EQ(text("Home/MainPage/ScoreCard/Face/scoreTxt"), PersianDigits::of(sample.shown));
        EXPECT_TRUE(shown("Home/MainPage/RoundButtons/Leaderboard/Button"));
        EXPECT_FALSE(shown("Home/MainPage/RoundButtons/Leaderboard/scoreWating"));
        ASSERT_FALSE(games.shownLeaderboards().empty());
        // The client is shared by both rounds and its list keeps growing, so the newest entry is
        // the one to compare.
        EXPECT_EQ(games.shownLeaderboards().back(), page().AllLeaderboardId);
    }
}

TEST_F(MainPage, ARefusedSignInGivesTheLeaderboardButtonBack) {
    games.setSignInAccepted(false);
    open();
    tap("Home/MainPage/RoundButtons/Leaderboard/Button");
    games.completions().releaseAll();
    harness.runFor(0.05);
    EXPECT_TRUE(shown("Home/MainPage/RoundButtons/Leaderboard/Button"));
    EXPECT_FALSE(shown("Home/MainPage/RoundButtons/Leaderboard/scoreWating"));
    EXPECT_TRUE(games.shownLeaderboards().empty());
}

TEST_F(MainPage, AWatchedVideoGrantsItsOfferOnceAndTheCapLocksTheButton) {
    open();
    // Which offer the page shows is drawn at random, so the test asks first and then expects
    // either kCoins coins or one heart, with the other balance unchanged.
    const bool coins = page().rewardButton()->isCoinRewarded();
    const std::int32_t coinsBefore = HeartUtils::getCoinCount();
    const std::int32_t heartsBefore = HeartUtils::getHeartCount();
    // The outcome must be scripted before the tap, since a request with nothing scripted finds no
    // video.
    videos.scriptOutcome(RewardedVideoOutcome::WatchedToEnd);
    tap("Home/MainPage/RewardVideo");
    ASSERT_EQ(videos.requests().size(), 1U);
    EXPECT_TRUE(shown("Home/MainPage/RewardVideo/rewardedVideoLoading"));
    EXPECT_FALSE(shown("Home/MainPage/RewardVideo/Caption"));
    videos.closes().releaseAll();
    videos.closes().releaseAll();  // a second close pays nothing
    harness.runFor(0.05);

    EXPECT_EQ(HeartUtils::getCoinCount(), coinsBefore + (coins ? MainPageRewardButton::kCoins : 0));
    EXPECT_EQ(HeartUtils::getHeartCount(), heartsBefore + (coins ? 0 : 1));
    EXPECT_FALSE(shown("Home/MainPage/RewardVideo/rewardedVideoLoading"));
    EXPECT_FALSE(page().rewardButton()->cap().canLoadAd()) << "the cap's wait begins";
    EXPECT_EQ(text("Home/MainPage/RewardVideo/Caption"),
              PersianDigits::of(CountdownText::of(page().rewardButton()->cap().adLimitRemainingTimeLeft())));

    // A video is made available again so that the missing second request is owed to the cap and
    // not to an empty service.
    videos.scriptOutcome(RewardedVideoOutcome::WatchedToEnd);
    tap("Home/MainPage/RewardVideo");
    EXPECT_EQ(videos.requests().size(), 1U) << "a tap during the cap's wait does nothing";
}

TEST_F(MainPage, TheCapsWaitEndsWithAFreshOffer) {
    AdFrequencyCap::canLoadAd();
    AdFrequencyCap::increaseAdCount();  // a reward just granted elsewhere: 600 s to wait
    open();
    EXPECT_FALSE(page().rewardButton()->cap().canLoadAd());
    // Both clocks have to move: now carries the stored wait past its 600 s, and the frames run the
    // page's own countdown for a second longer than the gap.
    now += 601'000;
    harness.runFor(AdFrequencyCap::getAdLimitTimeAfterShowInSec() + 1.0);
    EXPECT_TRUE(page().rewardButton()->cap().canLoadAd());
    const std::string offer = text("Home/MainPage/RewardVideo/Caption");
    // Either offer is right, as it is drawn anew. The check rules out a countdown text left
    // standing on the button.
    EXPECT_TRUE(offer == MainPageRewardButton::kCoinOffer || offer == MainPageRewardButton::kHeartOffer) << offer;
}

TEST_F(MainPage, NoVideoReadyToastsAndGivesTheButtonBack) {
    open();
    tap("Home/MainPage/RewardVideo");  // nothing scripted: no video is ready
    // No close has to be released here: without a scripted video the refusal has arrived by the
    // end of the tap.
    EXPECT_EQ(harness.engine().platform().toastText(), PlayerTexts::kTryAgain);
    EXPECT_TRUE(shown("Home/MainPage/RewardVideo/Caption"));
    EXPECT_FALSE(shown("Home/MainPage/RewardVideo/rewardedVideoLoading"));
    EXPECT_TRUE(page().rewardButton()->cap().canLoadAd()) << "nothing was counted";
}

TEST_F(MainPage, RateAndTheSocialPageOpenTheirConfiguredAddresses) {
    harness.engine().settings().set("rateUrl", "https://cafebazaar.ir/app/com.zirvangames.zirvan");
    harness.engine().settings().set("socialPageUrl", "https://www.instagram.com/beatfall.game/");
    ScriptedPrimaryAnalyticsClient primary;
    ScriptedSecondaryAnalyticsClient secondary;
    // Tasks run at once on the calling thread, so the event is recorded without waiting for a
    // worker.
    AnalyticsHelper::getInstance().start(&primary, &secondary, [](std::function<void()> task) { task(); });
    ASSERT_TRUE(primary.completeAvailabilityCheck());
    recordOpenedAddresses();
    open();

    tap("Home/MainPage/RoundButtons/Rate/Button");
    EXPECT_EQ(waitForOpened(), "https://cafebazaar.ir/app/com.zirvangames.zirvan");
    const auto events = primary.events();
    ASSERT_FALSE(events.empty());
    // Only the last event is compared, so events sent earlier, such as on opening the page, do not
    // disturb the check.
    EXPECT_EQ(events.back().name, "rate_us");
    ASSERT_EQ(events.back().parameters.size(), 1U);
    EXPECT_EQ(events.back().parameters[0].name, "type");
    EXPECT_EQ(events.back().parameters[0].value, AnalyticsValue(std::string("CAFE")));

    // The wait above removed the file, so the address read next can only come from this tap.
    tap("Home/MainPage/RoundButtons/Social/Button");
    EXPECT_EQ(waitForOpened(), "https://www.instagram.com/beatfall.game/");
}

TEST_F(MainPage, TheStoresOwnAddressIsNotOpenedOnTheDesktopAndNothingShows) {
    // The recording opener is installed so that an opened address would leave a file behind, and
    // its absence then means something.
    recordOpenedAddresses();
    open();  // the default rate address is the store app's, which the desktop has not
    tap("Home/MainPage/RoundButtons/Rate/Button");
    harness.runFor(0.2);
    EXPECT_FALSE(std::filesystem::exists(opened()));
    EXPECT_FALSE(harness.engine().platform().toastVisible());
}

TEST_F(MainPage, TheInstallPanelOpensTheStorePageAndTheLeaderboardIsTriedAgainOnReturn) {
    withGames = false;
    recordOpenedAddresses();
    open();
    tap("Home/MainPage/RoundButtons/Leaderboard/Button");
    tap(std::string(kInstallPanel) + "/Face/Install");
    EXPECT_EQ(waitForOpened(), MianPageCameraScript::kGameServicesStoreUrl);
    EXPECT_FALSE(shown(kInstallPanel));
    // The panel is gone but the state stays set, because the player is expected back from the
    // store.
    EXPECT_TRUE(page().isInSettingProcess());

    // Regaining focus makes the page try the leaderboard again. As this page still has no game
    // services, the try ends at the install panel once more.
    harness.engine().input().gainFocus();  // back from the store
    harness.runFor(0.05);
    EXPECT_TRUE(shown(kInstallPanel)) << "still no game services: offered once more";
}

TEST_F(MainPage, TheQuitButtonSignsOutAndQuits) {
    open();
    tap("Home/MainPage/RoundButtons/Quit/Button");
    EXPECT_EQ(games.signOuts(), 1);
    EXPECT_TRUE(harness.engine().platform().quitRequested());
}

TEST_F(MainPage, AMainPageAdLoadedWhileThePageShowsFillsThePanelAndCountsItsClicks) {
    ScriptedNativeAdService natives;
    // The stock is kept by placement name, so this name has to match the one the default
    // AdPlacements gives for the main page.
    natives.stock("mainPageNativePlacement", NativeAd{.id = "house-1",
                                                      .title = "بیت فال پلاس",
                                                      .description = "آهنگ های تازه",
                                                      .callToAction = "نصب کن",
                                                      .iconUrl = "shape:star"});
    AdLoadChains ads(natives, nullptr, AdPlacements{});
    // The game services are left out of this list, so open() still adds the scripted ones.
    open({.ads = &ads, .adService = &natives});
    EXPECT_FALSE(shown("Home/MainPage/nativeAdPanel")) << "no ad yet";
    // Starts the load after the page is open. The answer is held until released, so the panel has
    // to fill on a page already showing.
    ads.loadChangeTabAds();
    natives.completions().releaseAll();
    harness.runFor(0.05);
    ASSERT_TRUE(shown("Home/MainPage/nativeAdPanel"));
    EXPECT_EQ(text("Home/MainPage/nativeAdPanel/nativeAdBtnText"), "بیت فال پلاس");
    EXPECT_EQ(text("Home/MainPage/nativeAdPanel/CTA/nativeAdBtnCTA"), "نصب کن");
    // A tap on the title counts as a click on the ad, and the service records it under the ad's
    // own id.
    tap("Home/MainPage/nativeAdPanel/nativeAdBtnText");
    EXPECT_EQ(natives.clicks(), std::vector<std::string>{"house-1"});
}

}  // namespace
}  // namespace beatfall
