#pragma once

#include <cstdint>
#include <string_view>

namespace beatfall {

// Where the wallet reports what the player earns and spends. The analytics wrapper (`analytics/rules`) implements it and
// is bound with HeartUtils::setAnalytics; with none bound the wallet reports nothing. Any call may throw: the
// wallet logs and drops the failure, and the change of the count stands.
class EconomyAnalytics {
public:
    virtual ~EconomyAnalytics() = default;

    // The analytics client's standard events for virtual currency.
    virtual void earnVirtualCurrency(std::string_view currency, std::int64_t value) = 0;
    virtual void spendVirtualCurrency(std::string_view currency, std::int64_t value, std::string_view item) = 0;
    // A game event without parameters, and with one integer parameter.
    virtual void logEvent(std::string_view name) = 0;
    virtual void logEvent(std::string_view name, std::string_view parameter, std::int64_t value) = 0;
};

}  // namespace beatfall
