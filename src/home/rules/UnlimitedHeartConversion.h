#pragma once

#include <cstdint>

namespace beatfall {

// Players who once held unlimited hearts ("PREF_IS_UNLIMIT_HEART" 1) are offered 5000 coins instead, on the main
// page, every time it is made until they press the panel's button; leaving the panel with the back key gives
// nothing and keeps the offer.
class UnlimitedHeartConversion {
public:
    static constexpr const char* kKey = "PREF_IS_UNLIMIT_HEART";
    static constexpr std::int32_t kCoins = 5000;

    static bool isOffered();
    // The panel's button: the coins, once.
    static bool accept();
};

}  // namespace beatfall
