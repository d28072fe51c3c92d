// The store's prices, offers and purchases on a real encrypted store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingAnalytics.h"
#include "economy/rules/HeartUtils.h"
#include "economy/rules/StoreCatalogue.h"
#include "economy/rules/StoreCheckout.h"
#include "economy/rules/VisualItems.h"
#include "game/ConfigData.h"
#include "support/LogCapture.h"
#include "support/ProgressStore.h"

namespace beatfall {
namespace {

TEST(StorePrice, DiscountsAreClampedAndPricesNeverNegative) {
    struct Case {
        std::int32_t off;
        std::int32_t before;
        std::int64_t price;
    };
    // Fractions are dropped: half of 99 is 49.5 and costs 49. A discount of -20 counts as 0 and
    // one of 150 as 100, and a negative price before the discount ends at 0. In the last row
    // 2147483647 x 99 / 100 is 2126008810.53, again cut down.
    const std::vector<Case> cases{
        {0, 200, 200},
        {50, 200, 100},
        {100, 300, 0},
        {25, 200, 150},
        {50, 99, 49},
        {-20, 200, 200},
        {150, 200, 0},
        {0, -50, 0},
        {30, -50, 0},
        {0, 2147483647, 2147483647},
        {1, 2147483647, 2126008810},  // 99 x (2^31 - 1) needs 64 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StorePrice::getPrice(c.off, c.before), c.price) << c.off << "% off " << c.before;
    }
}

class Store : public ::testing::Test {
protected:
    // Analytics is registered globally by pointer, and the members are built before this body
    // runs, so the recorder already exists.
    Store() { HeartUtils::setAnalytics(&analytics); }
    // Runs before the members are destroyed, so no pointer to the dead recorder is left for the
    // next test.
    ~Store() override { HeartUtils::setAnalytics(nullptr); }

    // Finds an offer by its id, so the tests don't depend on the order of the list. An unknown id
    // records a failure and returns an empty offer, because the ASSERT macros can't be used in a
    // function that returns a value.
    static StoreOffer offer(const std::vector<StoreOffer>& offers, std::int32_t id) {
        for (const StoreOffer& candidate : offers) {
            if (candidate.id == id) return candidate;
        }
        ADD_FAILURE() << "no offer " << id;
        return {};
    }

    testing::ProgressStore progress;
    testing::RecordingAnalytics analytics;
    ConfigData config;
};

TEST_F(Store, ShortOfCoinsNothingIsBoughtAndTheShortfallIsShown) {
    // The false keeps these coins out of analytics. The tests compare the whole list of reports,
    // so a line for the starting money would break them.
    HeartUtils::increaseCoin(650, false);
    const StoreCheckout::Outcome outcome = StoreCheckout::buy(offer(StoreCatalogue::heartOffers(config), 2));
    EXPECT_FALSE(outcome.done);
    // The pack costs 700, so 650 coins leave 50 missing. The purchase is all or nothing: neither
    // coins nor hearts may move.
    EXPECT_EQ(outcome.missingCoins, 50);
    EXPECT_EQ(HeartUtils::getCoinCount(), 650);
    EXPECT_EQ(HeartUtils::getHeartCount(), 0);
    EXPECT_TRUE(analytics.lines.empty());
}

TEST_F(Store, APackIsPaidGivenAndReported) {
    HeartUtils::increaseCoin(1000, false);
    // The discount must be set before the offers are built from the configuration. 25 % off 200
    // gives 150, which leaves 850 of the 1000 coins.
    config.heart10Off = 25;
    const StoreOffer pack = offer(StoreCatalogue::heartOffers(config), 1);
    EXPECT_EQ(pack.titleStr, "بسته 10 تایی");
    EXPECT_EQ(StoreCatalogue::buttonText(pack, false), "150 سکه");
    EXPECT_TRUE(StoreCatalogue::showsOff(pack, false));
    EXPECT_EQ(StoreCatalogue::offLabelText(pack), "25%");
    EXPECT_EQ(StoreCatalogue::beforOffText(pack), "200 سکه");

    const StoreCheckout::Outcome outcome = StoreCheckout::buy(pack);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.message, "10 قلب اضافه شد");
    EXPECT_EQ(HeartUtils::getCoinCount(), 850);
    EXPECT_EQ(HeartUtils::getHeartCount(), 10);
    // The order counts as well: the payment is reported first, in two forms, and the hearts after
    // it.
    EXPECT_EQ(analytics.lines,
              (std::vector<std::string>{"spend Coin 150 Heart10", "event currency_coin spend=150", "earn Heart 10"}));
}

TEST_F(Store, BoosterPacksGiveTheirAmounts) {
    HeartUtils::increaseCoin(300, false);
    // The 300 coins are exactly the price of all the packs together, so the last one still goes
    // through and the wallet ends at 0. The assertion stops at the first pack refused.
    for (const StoreOffer& pack : StoreCatalogue::boosterOffers(config)) ASSERT_TRUE(StoreCheckout::buy(pack).done);
    EXPECT_EQ(HeartUtils::getFastBoosterCount(), 4);
    EXPECT_EQ(HeartUtils::getShieldBoosterCount(), 5);
    EXPECT_EQ(HeartUtils::getErrorBoosterCount(), 3);
    EXPECT_EQ(HeartUtils::getCoinCount(), 0);
    EXPECT_EQ(offer(StoreCatalogue::boosterOffers(config), 2).count, "+5");
}

TEST_F(Store, AFreeSkinIsTakenWithoutASpendEvent) {
    // The default configuration gives the flower its 100 % discount.
    const StoreOffer flower = offer(StoreCatalogue::visualItemOffers(config), 2);
    EXPECT_EQ(flower.getPrice(), 0);
    EXPECT_EQ(StoreCatalogue::buttonText(flower, false), "فعال کن!");
    EXPECT_TRUE(StoreCatalogue::showsOff(flower, false));
    // No coins were given in this test, so taking the skin works with an empty wallet.
    EXPECT_TRUE(StoreCheckout::selectVisualItem(flower).done);
    EXPECT_TRUE(VisualItems::isMarkedOwned(2));
    EXPECT_EQ(VisualItems::getActiveItemId(), 2);
    // Once the skin is owned its discount is no longer shown, although the offer itself is
    // unchanged.
    EXPECT_FALSE(StoreCatalogue::showsOff(flower, true));
    EXPECT_TRUE(analytics.lines.empty());
}

TEST_F(Store, ABoughtSkinIsChosenAndStaysOwnedAcrossARestart) {
    HeartUtils::increaseCoin(600, false);
    const std::vector<StoreOffer> skins = StoreCatalogue::visualItemOffers(config);
    // The lookups and the fallback test rely on these 15 skins, so a change in their number should
    // stop the test here.
    ASSERT_EQ(skins.size(), 15U);
    EXPECT_EQ(StoreCatalogue::buttonText(offer(skins, 12), false), "500 سکه");
    EXPECT_TRUE(StoreCheckout::selectVisualItem(offer(skins, 12)).done);
    EXPECT_EQ(analytics.lines,
              (std::vector<std::string>{"spend Coin 500 VisualItem12", "event currency_coin spend=500"}));
    // The 500 spent leave 100, too little for skin 5. The refusal must also leave skin 12 chosen,
    // which is checked after the store is reopened.
    EXPECT_FALSE(StoreCheckout::selectVisualItem(offer(skins, 5)).done) << "100 coins left";

    progress.reopen();
    EXPECT_EQ(VisualItems::getActiveItemId(), 12);
    EXPECT_EQ(StoreCatalogue::buttonText(offer(skins, 12), VisualItems::isOwned(12)), "فعال کن!");
    // The default circles: shown as owned, taken for nothing at the first tap; owned ones are chosen for nothing.
    EXPECT_TRUE(VisualItems::isOwned(1));
    // The default skin counts as owned without a mark in the store, so the two questions give
    // different answers until it is first taken.
    EXPECT_FALSE(VisualItems::isMarkedOwned(1));
    EXPECT_TRUE(StoreCheckout::selectVisualItem(offer(skins, 1)).done);
    EXPECT_EQ(VisualItems::getActiveItemId(), 1);
    // Skin 12 costs 500 and only 100 coins are left, so this succeeds only because an owned skin
    // is not paid for again.
    EXPECT_TRUE(StoreCheckout::selectVisualItem(offer(skins, 12)).done);
    EXPECT_EQ(VisualItems::getActiveItemId(), 12);
    EXPECT_EQ(HeartUtils::getCoinCount(), 100);
}

TEST_F(Store, AnUnknownChosenSkinFallsBackToTheDefaultCircles) {
    // Written straight to the store, since a purchase could not choose such an id. 0 and 16 lie
    // just outside the 15 skins, the other two far outside.
    for (int stored : {0, 16, -3, 9001}) {
        progress.store().setInt("PREF_ACTIVE_ID", stored);
        // A new capture for each value, so every one of them has to log its own warning.
        testing::LogCapture log;
        EXPECT_EQ(VisualItems::getActiveItemId(), 1) << stored;
        EXPECT_TRUE(log.contains("not one of this game's"));
    }
}

}  // namespace
}  // namespace beatfall
