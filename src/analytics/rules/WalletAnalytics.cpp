#include "analytics/rules/WalletAnalytics.h"

#include <algorithm>
#include <limits>

#include "analytics/rules/AnalyticsEvents.h"
#include "analytics/rules/AnalyticsHelper.h"
#include "engine/Int32Range.h"

namespace beatfall {

void WalletAnalytics::earnVirtualCurrency(std::string_view currency, std::int64_t value) {
    AnalyticsEvents::earnCurrency(currency, value);
}

void WalletAnalytics::spendVirtualCurrency(std::string_view currency, std::int64_t value, std::string_view item) {
    AnalyticsEvents::spendCurrency(currency, value, item);
}

void WalletAnalytics::logEvent(std::string_view name) { AnalyticsHelper::getInstance().LogEvent(name); }

void WalletAnalytics::logEvent(std::string_view name, std::string_view parameter, std::int64_t value) {
    // The one-parameter form carries 32-bit integers: a larger amount goes as the largest one, never wrapped.
    AnalyticsHelper::getInstance().LogEvent(name, parameter, Int32Range::saturate(value));
}

}  // namespace beatfall
