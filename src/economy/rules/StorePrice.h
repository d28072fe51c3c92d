#pragma once

#include <cstdint>

namespace beatfall {

// What a store offer costs: (100 - discount) x price before the discount / 100, the division dropping the
// fraction. The configuration sets both numbers; a discount outside 0..100 counts as its nearer end and a negative
// price as 0, so no offer ever pays the player or costs more than its price. Worked out in 64 bits.
class StorePrice {
public:
    static std::int32_t clampedOff(std::int32_t offPercent);
    static std::int64_t getPrice(std::int32_t offPercent, std::int32_t beforOffPrice);
};

}  // namespace beatfall
