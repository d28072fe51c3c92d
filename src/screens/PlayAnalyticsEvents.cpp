/*
 * Adapts the play's reporting interface to the game's analytics: both calls are forwarded with
 * their arguments unchanged, and no state is kept between them.
 */
#include "screens/PlayAnalyticsEvents.h"

#include "analytics/rules/AnalyticsEvents.h"
#include "analytics/rules/AnalyticsHelper.h"

namespace beatfall {

void PlayAnalyticsEvents::logEvent(std::string_view name, std::string_view parameter, std::string_view value) {
    AnalyticsHelper::getInstance().LogEvent(name, parameter, value);
}

void PlayAnalyticsEvents::spendCoins(std::int64_t price, std::string_view itemName) {
    AnalyticsEvents::spendCoins(price, itemName);
}

}  // namespace beatfall
