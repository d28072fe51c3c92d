// From the menu's home page to the wallet: a player whose free spin is due finds the wheel open on the home page,
// spins it, and sees the reward counted into the wallet bar, while the home page's wheel button starts the day's
// wait.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ads/rules/MyRewardedAdLoader.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/PersianDigits.h"
#include "support/MainPageScene.h"
#include "support/ScreenHarness.h"
#include "wheel/FortuneWheelManager.h"
#include "wheel/rules/FortuneWheel.h"
#include "wheel/rules/WheelButtonCountdown.h"

namespace beatfall {
namespace {

TEST(HomeWheelFlow, ADueWheelOpensOnTheHomePageAndItsSpinIsCountedIntoTheWallet) {
    testing::ScreenHarness harness;
    MyRewardedAdLoader::install(nullptr, [](std::string_view) {});
    HeartUtils::setDefaultCounts();
    const std::int32_t hearts = HeartUtils::getHeartCount();
    const std::int32_t coins = HeartUtils::getCoinCount();
    // No spin stored: the free spin is long due.
    testing::MainPageScene::registerWith(harness.engine(), {});
    harness.loadScreen(testing::MainPageScene::kScreenName);
    harness.runFor(0.1);
    Node& canvas = harness.scene().canvas();
    const auto node = [&canvas](const std::string& path) -> Node& {
        Node* found = canvas.find(path);
        if (found == nullptr) throw std::logic_error("no " + path);
        return *found;
    };
    auto& wheel = *node("fortuneWheel").getComponent<FortuneWheelManager>();
    ASSERT_TRUE(wheel.isShown()) << "the due wheel opens by itself";
    Node& wheelCaption = node("Home/MainPage/WheelButton/Caption/fortuneWheelBtnText");
    EXPECT_EQ(wheelCaption.label->text, WheelButtonCountdown::kReadyText);

    harness.tap(harness.screenOfNode(node("fortuneWheel/Face/TurnButton")));
    ASSERT_TRUE(harness.runUntil([&] { return node("fortuneWheel/Face/adButton").activeInHierarchy(); }, 10))
        << "the spin, the count and the video offer";
    const FortuneWheel::Reward reward = *wheel.wheel()->reward();
    EXPECT_EQ(HeartUtils::getCoinCount(), coins + (reward.isHeart ? 0 : reward.amount));
    EXPECT_EQ(HeartUtils::getHeartCount(), hearts + (reward.isHeart ? reward.amount : 0));
    Node& walletCount = node(reward.isHeart ? "walletBar/Hearts/Count" : "walletBar/Coins/Count");
    const std::string counted = PersianDigits::of(reward.isHeart ? hearts + reward.amount : coins + reward.amount);
    EXPECT_TRUE(harness.runUntil([&] { return walletCount.label->text == counted; }, 3))
        << "the wallet bar counts to " << counted << ", shows " << walletCount.label->text;

    harness.tap(harness.screenOfNode(node("fortuneWheel/Face/Close")));
    harness.runFor(0.1);
    EXPECT_FALSE(wheel.isShown());
    EXPECT_EQ(wheelCaption.label->text.substr(0, PersianDigits::of("23:59").size()), PersianDigits::of("23:59"))
        << "the spin starts the day's wait on the home page: " << wheelCaption.label->text;
}

}  // namespace
}  // namespace beatfall
