#pragma once

#include <cstdint>

namespace beatfall {

// Paying the failure dialog's price in coins: taken only when the wallet holds enough; otherwise nothing changes
// and the player is sent to get coins.
class CoinResume {
public:
    // True when the price was taken from the wallet.
    static bool pay(std::int32_t price);
};

}  // namespace beatfall
