/*
 * Follows wallet gains from HeartUtils through WalletAnalytics and AnalyticsHelper to the primary
 * client's log. The helper must be ready and the analytics object set on HeartUtils before the
 * gains, or there would be no events to compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/rules/AnalyticsHelper.h"
#include "analytics/rules/WalletAnalytics.h"
#include "economy/rules/HeartUtils.h"
#include "support/ScriptedPrimaryAnalyticsClient.h"
#include "support/ScriptedSecondaryAnalyticsClient.h"
#include "support/ProgressStore.h"

namespace beatfall {
namespace {

std::vector<std::string> namesOf(const std::vector<ScriptedPrimaryAnalyticsClient::LoggedEvent>& events) {
    std::vector<std::string> names;
    for (const auto& event : events) names.push_back(event.name);
    return names;
}

// The wallet's gains and spends reach the analytics as the game's events, through the helper every event takes.
TEST(WalletAnalytics, TheWalletsReportsArriveAsTheGamesEventsInOrder) {
    testing::ProgressStore progress;  // a real store for the wallet
    ScriptedPrimaryAnalyticsClient primary;
    ScriptedSecondaryAnalyticsClient secondary;
    // Tasks run as soon as they are posted, so no queue has to be drained before the first gain.
    AnalyticsHelper::getInstance().start(&primary, &secondary, [](std::function<void()> task) { task(); });
    ASSERT_TRUE(primary.completeAvailabilityCheck());
    WalletAnalytics analytics;
    HeartUtils::setAnalytics(&analytics);

    HeartUtils::increaseCoin(24);
    HeartUtils::increaseFastBooster(2);

    const auto events = primary.events();
    // 24 coins make two events and the two boosters just one, because currency_coin belongs to
    // coins.
    EXPECT_EQ(namesOf(events),
              (std::vector<std::string>{"earn_virtual_currency", "currency_coin", "earn_virtual_currency"}));
    ASSERT_EQ(events.size(), 3U);
    EXPECT_EQ(events[0].parameters[0].value, AnalyticsValue(std::string("Coin")));
    EXPECT_EQ(events[0].parameters[1].value, AnalyticsValue(std::int64_t{24}));
    EXPECT_EQ(events[1].parameters[0].name, "earn");
    EXPECT_EQ(events[2].parameters[0].value, AnalyticsValue(std::string("FastBooster")));
    // HeartUtils was given a pointer to a local object, so it is cleared before that object is
    // destroyed.
    HeartUtils::setAnalytics(nullptr);
}

}  // namespace
}  // namespace beatfall
