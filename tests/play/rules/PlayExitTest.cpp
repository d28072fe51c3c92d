// Restart and home on the wallet of a real store: each acts once per screen.
#include <gtest/gtest.h>

#include "economy/rules/HeartUtils.h"
#include "play/rules/CoinResume.h"
#include "play/rules/PlayExit.h"
#include "support/ProgressStore.h"

namespace beatfall {
namespace {

TEST(PlayExit, ARestartSpendsOneHeartOnceAndNothingAfterHome) {
    testing::ProgressStore progress;
    // Two hearts, so that a second spend would show as 0 instead of 1 at the end.
    HeartUtils::increaseHeart(2);
    PlayExit exit;
    EXPECT_EQ(exit.restart(), PlayExit::Restart::Spent);
    EXPECT_EQ(exit.restart(), PlayExit::Restart::AlreadyLeaving);
    EXPECT_FALSE(exit.home());
    EXPECT_EQ(HeartUtils::getHeartCount(), 1);

    // A new object stands for a new screen, while the wallet still holds the heart left from
    // above.
    PlayExit homeFirst;
    EXPECT_TRUE(homeFirst.home());
    EXPECT_EQ(homeFirst.restart(), PlayExit::Restart::AlreadyLeaving);
    EXPECT_EQ(HeartUtils::getHeartCount(), 1);
}

TEST(PlayExit, WithoutAHeartTheScreenStaysAndMayStillLeave) {
    testing::ProgressStore progress;
    PlayExit exit;
    // A refused restart does not mark the screen as leaving, which is why home still succeeds
    // below.
    EXPECT_EQ(exit.restart(), PlayExit::Restart::NoHeart);
    EXPECT_FALSE(exit.isLeaving());
    EXPECT_EQ(HeartUtils::getHeartCount(), 0);
    EXPECT_TRUE(exit.home());
}

// A balance equal to the price is enough and leaves 0. One coin short, payment is refused and the
// balance stays whole, so no part of the price is taken.
TEST(CoinResume, TakesThePriceOnlyWhenTheWalletHoldsIt) {
    testing::ProgressStore progress;
    struct Case {
        std::int32_t coins;
        std::int32_t price;
        bool paid;
        std::int32_t left;
    };
    for (const Case& c :
         {Case{39, 40, false, 39}, Case{40, 40, true, 0}, Case{200, 80, true, 120}, Case{159, 160, false, 159}}) {
        // Overwrites the balance left by the previous case, so the cases do not depend on their
        // order.
        progress.store().setInt("PREF_COIN_COUNT", c.coins);
        EXPECT_EQ(CoinResume::pay(c.price), c.paid) << c.coins << " coins, price " << c.price;
        EXPECT_EQ(HeartUtils::getCoinCount(), c.left) << c.coins << " coins, price " << c.price;
    }
}

}  // namespace
}  // namespace beatfall
