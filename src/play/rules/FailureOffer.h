#pragma once

#include <cstdint>
#include <string>

namespace beatfall {

class Random;

// What the failure dialog offers at one failure of a play: resuming for coins while the price is at most 160
// (so three times: 40, 80, 160), and at the first failure only (price 40), now and then, resuming for a video.
struct FailureOffer {
    static constexpr std::int32_t kHighestCoinPrice = 160;
    static constexpr std::int32_t kVideoPrice = 40;
    // The video draw is uniform over 0..100 inclusive: 101 values.
    static constexpr int kDrawValues = 101;

    bool coins = false;
    bool video = false;
    // The price as the coins button shows it: "-40".
    std::string priceText;

    // The offer for a price, with a video draw already made (0..100) and the configured share in percent.
    static FailureOffer of(std::int32_t price, int draw, std::int32_t percentOfShowAddInError);
    // The same with a fresh draw; the random source is touched only where a video may be offered.
    static FailureOffer draw(std::int32_t price, Random& random, std::int32_t percentOfShowAddInError);
};

}  // namespace beatfall
