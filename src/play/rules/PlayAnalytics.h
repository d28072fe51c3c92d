#pragma once

#include <cstdint>
#include <string_view>

namespace beatfall {

// The analytics events the play sends.
class PlayAnalytics {
public:
    virtual ~PlayAnalytics() = default;

    // An event with one parameter; may throw, the controller logs and drops the failure so that analytics never
    // stops a play.
    virtual void logEvent(std::string_view name, std::string_view parameter, std::string_view value) = 0;
    // Coins the play took for `itemName` (a resume after a failure), reported as every coin spend of the game is:
    // the standard spend event (currency, price, item), then "currency_coin" with "spend". May throw, as above.
    virtual void spendCoins(std::int64_t price, std::string_view itemName) = 0;
};

}  // namespace beatfall
