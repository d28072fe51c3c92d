#pragma once

#include <cstdint>
#include <string>

#include "economy/rules/StoreOffer.h"

namespace beatfall {

// Buying a store offer with coins through the wallet. With too few coins nothing changes and the outcome says how
// many are missing (the shortage panel's number); otherwise the price is paid (reported to analytics unless it is
// 0) and the goods are given: hearts, boosters, or a circle skin that becomes owned and chosen.
class StoreCheckout {
public:
    struct Outcome {
        // The tap went through: the offer was bought, or an owned skin was chosen.
        bool done = false;
        std::int64_t missingCoins = 0;
        // The message the store shows after a heart pack ("10 قلب اضافه شد"); empty otherwise.
        std::string message;
    };

    static Outcome buy(const StoreOffer& offer);
    // A tap on a skin: an owned one is chosen at no cost, any other is bought.
    static Outcome selectVisualItem(const StoreOffer& offer);
};

}  // namespace beatfall
