// The fortune wheel over the menu on the headless harness: the wheel button opens it only when a free spin is due,
// a spin lands on the sector it grants and grants it once, and a wheel hidden, closed by the back key or left with
// its screen in the middle of a spin grants at once, once.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ads/rules/MyRewardedAdLoader.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/PersianDigits.h"
#include "screens/MenuScreenLayout.h"
#include "support/ScriptedRewardedVideoService.h"
#include "support/ScreenHarness.h"
#include "wheel/FortuneWheelManager.h"
#include "wheel/rules/FortuneWheel.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall {
namespace {

// Loads the menu with a scripted video service in place of real ads and remembers the wallet, so
// each test can compare what was won with what the wheel says it granted.
class FortuneWheelView : public ::testing::Test {
protected:
    FortuneWheelView() {
        MyRewardedAdLoader::install(&videos, [](std::string_view) {});
        MenuScreenLayout::registerWith(harness.engine());
        harness.loadScreen(MenuScreenLayout::kScreenName);
        harness.runFor(0.1);
        // Read only after the menu has loaded and run, so that nothing it does on opening counts
        // as a gain.
        hearts = HeartUtils::getHeartCount();
        coins = HeartUtils::getCoinCount();
    }

    // Throws with the path instead of returning null, so a renamed node fails by name. Hidden
    // nodes must be found too, since tests ask for the wheel after it has closed.
    Node& node(const std::string& path) {
        Node* found = harness.scene().canvas().find(path);
        if (found == nullptr) throw std::logic_error("no " + path + " on the menu");
        return *found;
    }
    bool shown(const std::string& path) { return node(path).activeInHierarchy(); }
    // The short run afterwards lets the tap take effect before the next check.
    void tap(const std::string& path) {
        harness.tap(harness.screenOfNode(node(path)));
        harness.runFor(0.05);
    }
    FortuneWheelManager& wheel() { return *node("fortuneWheel").getComponent<FortuneWheelManager>(); }
    // What the wallet gained since the test began, as the wheel's reward reads.
    FortuneWheel::Reward gained() {
        // Hearts are looked at first: 2 more hearts read as {true, 2}, and an unchanged wallet as
        // {false, 0}. After two spins of different kinds this would report the hearts alone.
        const std::int32_t moreHearts = HeartUtils::getHeartCount() - hearts;
        return moreHearts > 0 ? FortuneWheel::Reward{true, moreHearts}
                              : FortuneWheel::Reward{false, HeartUtils::getCoinCount() - coins};
    }
    // Needs a free spin to be due. A failed ASSERT leaves only this helper, and the calling test
    // carries on.
    void openAndSpin() {
        tap("Wheel");
        ASSERT_TRUE(wheel().isShown());
        tap("fortuneWheel/Face/TurnButton");
        ASSERT_TRUE(wheel().wheel()->isStarted());
    }

    testing::ScreenHarness harness;
    ScriptedRewardedVideoService videos;
    std::int32_t hearts = 0;
    std::int32_t coins = 0;
};

TEST_F(FortuneWheelView, ASpinLandsOnTheSectorItGrantsAndGrantsItOnceAfterTheCount) {
    openAndSpin();
    harness.runFor(0.1);
    EXPECT_FALSE(node("fortuneWheel/Face/TurnButton").button->interactable) << "no second spin while one runs";
    harness.runFor(2);
    EXPECT_EQ(gained().amount, 0) << "nothing is granted before the spin ends";
    ASSERT_TRUE(harness.runUntil([&] { return shown("fortuneWheel/Face/finalHeart"); }, 3));
    // The reward is taken from the wheel, not fixed in the test, so hearts and coins both pass.
    const FortuneWheel::Reward reward = *wheel().wheel()->reward();
    EXPECT_EQ(FortuneWheel::rewardUnderPointer(node("fortuneWheel/Face/Wheel/Circle").rotation), reward)
        << "the pointer shows what the wheel grants";
    // The ad button appears after the count, so the wallet is compared only from here on.
    ASSERT_TRUE(harness.runUntil([&] { return shown("fortuneWheel/Face/adButton"); }, 4));
    EXPECT_EQ(gained(), reward);
    EXPECT_EQ(node("fortuneWheel/Face/finalHeart/finalHeartText").label->text,
              PersianDigits::of("+" + std::to_string(reward.amount)));
    harness.runFor(2);
    EXPECT_EQ(gained(), reward) << "granted once";
    // A day is 86400 s; the margin of 400 s allows for the time already passed.
    EXPECT_GT(FortuneWheelTimer::getRemainingTimeInSecond(), 86000) << "the next free spin is a day away";
    // Not due any more: the wheel button does not open it again, and says how long to wait.
    tap("fortuneWheel/Face/Close");
    EXPECT_FALSE(wheel().isShown());
    tap("Wheel");
    EXPECT_FALSE(wheel().isShown());
    EXPECT_FALSE(harness.engine().platform().toastText().empty());
}

TEST_F(FortuneWheelView, AWatchedVideoGivesASecondSpinOnceThenTheWheelSaysComeBackTomorrow) {
    openAndSpin();
    ASSERT_TRUE(harness.runUntil([&] { return shown("fortuneWheel/Face/adButton"); }, 8));
    // The outcome must be scripted before the tap that asks for the video. The caption expected
    // below asks the player to try again.
    videos.scriptOutcome(RewardedVideoOutcome::NotReady);
    tap("fortuneWheel/Face/adButton");
    EXPECT_EQ(node("fortuneWheel/Face/adButton/Caption").label->text, "لطفا دوباره تلاش کنید");
    EXPECT_TRUE(node("fortuneWheel/Face/adButton").button->interactable) << "no video ready: it may be pressed again";
    videos.scriptOutcome(RewardedVideoOutcome::WatchedToEnd);
    tap("fortuneWheel/Face/adButton");
    // The service holds back the closing of the video until it is released here; the turn button
    // is expected only after that.
    ASSERT_TRUE(videos.closes().releaseNext());
    harness.runFor(0.05);
    ASSERT_TRUE(shown("fortuneWheel/Face/TurnButton"));
    // Taken before the second spin, which changes both the wallet and the wheel's reward.
    const FortuneWheel::Reward first = gained();
    tap("fortuneWheel/Face/TurnButton");
    ASSERT_TRUE(harness.runUntil([&] { return shown("fortuneWheel/Face/tomarrowText"); }, 8));
    const FortuneWheel::Reward second = *wheel().wheel()->reward();
    // Adds both counters because the spins may differ in kind: 2 hearts and then 50 coins make 52
    // on either side.
    EXPECT_EQ(HeartUtils::getHeartCount() - hearts + HeartUtils::getCoinCount() - coins, first.amount + second.amount)
        << "each spin granted once";
    EXPECT_FALSE(shown("fortuneWheel/Face/adButton"));
}

TEST_F(FortuneWheelView, AWheelClosedByTheBackKeyMidSpinGrantsAtOnceAndOnce) {
    openAndSpin();
    // Still mid-spin: the first test finds nothing granted even after two seconds.
    harness.runFor(1.5);
    harness.pressBack();
    harness.runFor(0.05);
    EXPECT_FALSE(wheel().isShown());
    const FortuneWheel::Reward reward = *wheel().wheel()->reward();
    EXPECT_EQ(gained(), reward);
    // Gives a second, late grant time to show itself.
    harness.runFor(6);
    EXPECT_EQ(gained(), reward);
}

TEST_F(FortuneWheelView, AWheelHiddenOrLeftMidSpinGrantsAtOnceAndOnce) {
    openAndSpin();
    harness.runFor(1);
    node("fortuneWheel").setActive(false);
    const FortuneWheel::Reward reward = *wheel().wheel()->reward();
    // No time runs between hiding the node and this check, so the grant must happen inside
    // setActive itself.
    EXPECT_EQ(gained(), reward);
    harness.runFor(5);
    EXPECT_EQ(gained(), reward);
}

TEST_F(FortuneWheelView, LeavingTheScreenMidSpinGrantsAtOnce) {
    openAndSpin();
    harness.runFor(1);
    // Read before the reload, because afterwards wheel() would find the new menu's wheel and not
    // the one that was spinning.
    const FortuneWheel::Reward reward = *wheel().wheel()->reward();
    harness.loadScreen(MenuScreenLayout::kScreenName);
    harness.runFor(0.1);
    EXPECT_EQ(gained(), reward);
}

}  // namespace
}  // namespace beatfall
