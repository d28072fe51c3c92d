#pragma once

#include <cstdint>
#include <string_view>

#include "economy/rules/EconomyAnalytics.h"

namespace beatfall {

// The wallet's reports sent as the game's analytics events: HeartUtils reports what the player earns and spends,
// this hands each report to AnalyticsHelper in the form the analytics expect.
class WalletAnalytics : public EconomyAnalytics {
public:
    void earnVirtualCurrency(std::string_view currency, std::int64_t value) override;
    void spendVirtualCurrency(std::string_view currency, std::int64_t value, std::string_view item) override;
    void logEvent(std::string_view name) override;
    void logEvent(std::string_view name, std::string_view parameter, std::int64_t value) override;
};

}  // namespace beatfall
