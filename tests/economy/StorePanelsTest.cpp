// The store and the no-heart dialog over the menu, on the headless harness with the wallet in the harness's real
// store: opening tabs from the wallet bar, buying with coins, the shortage panel, the chosen skin reaching the play,
// the coin label counting to the wallet, and a play that needs a heart.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ads/rules/MyRewardedAdLoader.h"
#include "app/AutoPlayer.h"
#include "economy/HeartDialogScript.h"
#include "economy/NoHeartDialogScript.h"
#include "economy/rules/HeartUtils.h"
#include "economy/rules/VisualItems.h"
#include "engine/Animator.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/PersianDigits.h"
#include "level/CameraScript.h"
#include "level/CircleScript.h"
#include "screens/MenuScreenLayout.h"
#include "screens/PlayScreenLayout.h"
#include "support/ScriptedRewardedVideoService.h"
#include "support/ScreenHarness.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall {
namespace {

// Drives the store, the wallet bar and the no-heart dialog with taps, back key presses and
// simulated time, then reads the nodes and the wallet to see what came of it. A wallet changed
// through HeartUtils reaches the labels only when frames run, so a check of a label follows a
// runFor. Rewarded videos are played in steps: a test scripts the outcome, taps, and then releases
// the video's close itself. The skin test leaves the menu for the play screen, and from then on a
// path would be looked up on another canvas.
class StorePanels : public ::testing::Test {
protected:
    StorePanels() {
        // The loader keeps a pointer to videos and a callback into this fixture, so both must
        // outlive its use. It is installed before the menu loads, so that no panel can ask for a
        // video without a service behind it.
        MyRewardedAdLoader::install(
            &videos, [this](std::string_view text) { harness.engine().platform().toast(std::string(text)); });
        MenuScreenLayout::registerWith(harness.engine());
        FortuneWheelTimer::updateLastWheelTurn();  // as the first launch does: no free spin over the menu
        harness.loadScreen(MenuScreenLayout::kScreenName);
        // The menu gets its first frames here, so that a test's first tap meets a settled screen.
        harness.runFor(0.1);
    }

    // A wrong path throws with the path in the message, so the test fails by name and not on a
    // null pointer. The node is looked up anew at each call, as a reference is good only while its
    // screen is loaded.
    Node& node(const std::string& path) {
        Node* found = harness.scene().canvas().find(path);
        if (found == nullptr) throw std::logic_error("no " + path + " on the menu");
        return *found;
    }
    bool shown(const std::string& path) { return node(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return node(path).label->text; }
    // The tap goes to a point on the screen and not to the node's handler, so the node must be
    // where a player could touch it. The short run lets the panels react before the next check.
    void tap(const std::string& path) {
        harness.tap(harness.screenOfNode(node(path)));
        harness.runFor(0.05);
    }
    HeartDialogScript& store() { return *node("store").getComponent<HeartDialogScript>(); }

    testing::ScreenHarness harness;
    ScriptedRewardedVideoService videos;
};

TEST_F(StorePanels, TheWalletBarOpensTheStoreOnItsTabAndTheBackKeyClosesIt) {
    EXPECT_FALSE(shown("bacground"));
    tap("walletBar/Hearts");
    ASSERT_TRUE(shown("heartMainPanel"));
    EXPECT_FALSE(shown("coinsMainPanel"));
    // The hearts tab opened from the bar counts here as an additional panel; the booster tab
    // further down does not.
    EXPECT_TRUE(store().isShowingAnyAddtPanel());
    tap("tab2");
    EXPECT_TRUE(shown("boosterMainPanel"));
    tap("boosterMainPanel/item3/info");
    ASSERT_TRUE(shown("infoPanel"));
    EXPECT_EQ(text("infoPanel/Face/Title"), "افزایش خطا");
    ASSERT_TRUE(shown("infoPanel/Face/Picture")) << "the booster's picture";
    // Being visible is not enough: the picture must take the colour of the very item whose info
    // was tapped.
    EXPECT_EQ(node("infoPanel/Face/Picture").sprite->color, node("boosterMainPanel/item3/generalItemIcon").sprite->color);
    harness.pressBack();
    harness.runFor(0.05);
    EXPECT_FALSE(shown("infoPanel"));
    EXPECT_TRUE(shown("boosterMainPanel")) << "the back key closes the info first";
    EXPECT_FALSE(shown("heartMainPanel"));
    EXPECT_FALSE(store().isShowingAnyAddtPanel());
    // The first press was used up by the info panel, so it takes a second one to close the store
    // itself.
    harness.pressBack();
    harness.runFor(0.05);
    EXPECT_FALSE(shown("bacground"));
    // The store was last left on the boosters, so this also shows that the pill picks the tab and
    // not the last visit.
    tap("walletBar/Coins");
    EXPECT_TRUE(shown("coinsMainPanel"));
}

// The "+" stands out over the pill's end: its outer half opens the store as the pill does.
TEST_F(StorePanels, TheWalletPillsPlusAnswersOverItsOuterHalf) {
    for (const char* pill : {"walletBar/Hearts", "walletBar/Coins"}) {
        Node& plus = node(std::string(pill) + "/Plus");
        const Vec2 centre = harness.screenOfNode(plus);
        // This is the pill's own point, not its edge. Its distance to the plus, taken as 150
        // layout units, gives the screen's scale: 75 pixels apart means half a pixel a unit, so 20
        // units outward are 10 pixels.
        const Vec2 rim = harness.screenOfNode(node(pill));
        // Halfway between the pill's end (the plus's centre) and the plus's outer rim, on the screen.
        const float outward = (centre.x - rim.x) / 150.0F * 20.0F;
        // The tap helper would aim at the plus's centre, which lies on the pill and proves nothing
        // about the outer half.
        harness.tap({centre.x + outward, centre.y});
        harness.runFor(0.05);
        EXPECT_TRUE(shown("bacground")) << pill;
        // Without this the second pill would find the store still open and pass even if its plus
        // did nothing.
        store().closeAllPanels();
    }
}

// The hearts' pill plays its "start" look when a heart goes (not when one comes), and the countdown that the last
// heart starts shows the batch it will bring.
TEST_F(StorePanels, TheWalletBarMarksAHeartGoingAndShowsTheComingBatch) {
    // Two hearts, so that one is left after the spending below and the countdown does not start
    // yet.
    HeartUtils::increaseHeart(2);
    harness.runFor(0.5);
    Animator& look = *node("walletBar/Hearts").animator;
    // Stopped by hand, so that any clip found playing later was started by the change of hearts.
    look.stop();
    ASSERT_TRUE(HeartUtils::decreaseHeart());
    harness.runFor(0.02);
    EXPECT_TRUE(look.isPlaying() && look.currentClip() == "start") << "a heart went";
    look.stop();
    HeartUtils::increaseHeart(1);
    harness.runFor(0.02);
    EXPECT_FALSE(look.isPlaying()) << "a heart came";

    EXPECT_FALSE(shown("walletBar/numberOfHeartAfterOneHourText")) << "no countdown yet";
    while (HeartUtils::getHeartCount() > 0) ASSERT_TRUE(HeartUtils::decreaseHeart());
    harness.runFor(0.05);
    EXPECT_TRUE(shown("walletBar/HeartTimer"));
    EXPECT_TRUE(shown("walletBar/numberOfHeartAfterOneHourText"));
    EXPECT_EQ(text("walletBar/numberOfHeartAfterOneHourText"), "+" + PersianDigits::of(5));
}

TEST_F(StorePanels, AHeartPackIsPaidFromTheWalletAndSaysWhatItAdded) {
    // The pack costs 200, so 1000 coins leave 800.
    HeartUtils::increaseCoin(1000, false);
    const std::int32_t hearts = HeartUtils::getHeartCount();
    tap("walletBar/Hearts");
    EXPECT_EQ(text("heartMainPanel/item1/btn/Caption"), PersianDigits::of("200 سکه"));
    tap("heartMainPanel/item1/btn");
    EXPECT_EQ(HeartUtils::getHeartCount(), hearts + 10);
    EXPECT_EQ(HeartUtils::getCoinCount(), 800);
    EXPECT_TRUE(shown("messagePanel"));
    EXPECT_EQ(text("messageText"), PersianDigits::of("10 قلب اضافه شد"));
    EXPECT_EQ(text("walletBar/Hearts/Count"), PersianDigits::of(hearts + 10)) << "the bar follows the wallet";
    // Together with the 0.05 s inside tap this makes 1.65 s, just past the message's time.
    harness.runFor(1.6);
    EXPECT_FALSE(shown("messagePanel")) << "the message shows for a second and a half";
}

TEST_F(StorePanels, TooFewCoinsOpenTheShortagePanelWithTheMissingAmountAndBuyNothing) {
    // Against a price of 700 this is 50 short, the amount the panel must name.
    HeartUtils::increaseCoin(650, false);
    const std::int32_t hearts = HeartUtils::getHeartCount();
    tap("walletBar/Hearts");
    tap("heartMainPanel/item2/btn");  // 35 hearts for 700
    ASSERT_TRUE(shown("heartConfirmationPanel"));
    EXPECT_EQ(text("heartConfirmationPanel/Face/Text"), PersianDigits::of("50 سکه کم دارید"));
    EXPECT_EQ(HeartUtils::getCoinCount(), 650);
    EXPECT_EQ(HeartUtils::getHeartCount(), hearts);
    harness.pressBack();
    harness.runFor(0.05);
    EXPECT_FALSE(shown("heartConfirmationPanel"));
    EXPECT_TRUE(shown("heartMainPanel")) << "the back key closes the shortage panel first";
}

TEST_F(StorePanels, ABoughtSkinIsMarkedChosenAndThePlayDrawsIt) {
    // The skin costs 500, which leaves 100: too little to pay twice, so a second charge could not
    // go unnoticed.
    HeartUtils::increaseCoin(600, false);
    store().openItemsTab();
    harness.runFor(0.05);
    EXPECT_TRUE(shown("itemMainPanel/item1/activeIcon")) << "the default circles are chosen at first";
    EXPECT_TRUE(shown("itemMainPanel/item2/offLabel")) << "the free flower shows its discount";
    tap("itemMainPanel/item12/btn");
    EXPECT_EQ(HeartUtils::getCoinCount(), 100);
    EXPECT_EQ(VisualItems::getActiveItemId(), 12);
    EXPECT_TRUE(shown("itemMainPanel/item12/activeIcon"));
    EXPECT_FALSE(shown("itemMainPanel/item1/activeIcon"));
    // An owned skin is chosen again for nothing.
    tap("itemMainPanel/item1/btn");
    EXPECT_EQ(VisualItems::getActiveItemId(), 1);
    tap("itemMainPanel/item12/btn");
    EXPECT_EQ(HeartUtils::getCoinCount(), 100);
    EXPECT_EQ(VisualItems::getActiveItemId(), 12);

    MusicItem level;
    level.id = 7;
    level.beatList = {50000};
    level.endTime = 60000;
    // The request is handed over in static state, so it must be set before the play screen loads.
    CameraScript::setPlayRequest(
        PlayRequest{.level = level, .msl = 30000, .audioClip = AutoPlayer::silentClipFor(level), .difficulty = Difficulty::easy()});
    registerPlayScreen(harness.engine());
    harness.loadScreen(PlayScreenLayout::kScreenName);
    // Asking for a circle directly saves waiting for the level's only beat.
    CircleScript* circle = PlayScreenLayout::cameraScriptOf(harness.scene())->createOrRuseCircle();
    ASSERT_NE(circle, nullptr);
    harness.runFor(0.05);
    EXPECT_TRUE(circle->hasCustomCircle);
    EXPECT_EQ(circle->spriteRenderer->sprite->image, "images/shining_circle_12");
}

TEST_F(StorePanels, TheCoinLabelCountsToTheWalletsValue) {
    HeartUtils::increaseCoin(30, false);
    store().onCoinsCountClick();
    harness.runFor(1.05);
    EXPECT_EQ(text("coinsCount"), PersianDigits::of(30));
    node("coinsCount").label->text = "999";  // whatever the label shows, the count ends on the wallet
    HeartUtils::increaseCoin(100, false);
    harness.runFor(0.5);
    // The exact number halfway is left open; it must only have left 30 and not yet reached 130.
    const std::string halfway = text("coinsCount");
    EXPECT_NE(halfway, PersianDigits::of(30));
    EXPECT_NE(halfway, PersianDigits::of(130));
    harness.runFor(0.6);
    EXPECT_EQ(text("coinsCount"), PersianDigits::of(130));
}

TEST_F(StorePanels, TheFreeHeartPaysAfterAWatchedVideo) {
    const std::int32_t hearts = HeartUtils::getHeartCount();
    tap("walletBar/Hearts");
    EXPECT_EQ(text("heartMainPanel/item0/btn/Caption"), "رایگان");
    videos.scriptOutcome(RewardedVideoOutcome::WatchedToEnd);
    tap("heartMainPanel/item0/btn");
    EXPECT_TRUE(shown("heartMainPanel/item0/loading"));
    // The close is held back until released here, which is what keeps the loading sign up for the
    // check above. The assertion also proves that the tap asked for a video.
    ASSERT_TRUE(videos.closes().releaseNext());
    harness.runFor(0.05);
    EXPECT_EQ(HeartUtils::getHeartCount(), hearts + 1);
    EXPECT_FALSE(shown("heartMainPanel/item0/loading"));
}

TEST_F(StorePanels, APlayThatNeedsAHeartAsksWhenThereIsNoneAndAVideoStartsIt) {
    auto& dialog = *node("noHeartDialog").getComponent<NoHeartDialogScript>();
    int started = 0;
    HeartUtils::increaseHeart(1);
    dialog.startOrAsk([&started] { ++started; });
    EXPECT_EQ(started, 1) << "with a heart the play starts at once";
    while (HeartUtils::getHeartCount() > 0) HeartUtils::decreaseHeart();
    dialog.startOrAsk([&started] { ++started; });
    // The play is held back, not dropped: the same callback runs after the video and brings the
    // count to 2.
    EXPECT_EQ(started, 1);
    ASSERT_TRUE(dialog.isShown());
    videos.scriptOutcome(RewardedVideoOutcome::WatchedToEnd);
    tap("noHeartDialog/Dialog/Face/Video");
    ASSERT_TRUE(videos.closes().releaseNext());
    harness.runFor(0.05);
    EXPECT_EQ(started, 2);
    EXPECT_EQ(HeartUtils::getHeartCount(), 1) << "the heart the video gave, for the play to spend";
    EXPECT_FALSE(dialog.isShown());
    // The store button takes the player to the hearts tab.
    dialog.show([] {});
    // The wallet still holds the video's heart, so show opens the dialog whatever the hearts; only
    // startOrAsk looks at them first.
    tap("noHeartDialog/Dialog/Face/Store");
    EXPECT_FALSE(dialog.isShown());
    EXPECT_TRUE(shown("heartMainPanel"));
}

}  // namespace
}  // namespace beatfall
