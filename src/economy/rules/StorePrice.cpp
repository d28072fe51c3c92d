/*
 * Turns a configured price and discount into whole coins: 15 percent off 99 is 85 * 99 / 100 = 84.
 */
#include "economy/rules/StorePrice.h"

#include <algorithm>

namespace beatfall {

std::int32_t StorePrice::clampedOff(std::int32_t offPercent) { return std::clamp(offPercent, 0, 100); }

std::int64_t StorePrice::getPrice(std::int32_t offPercent, std::int32_t beforOffPrice) {
    const std::int64_t before = std::max(beforOffPrice, 0);
    return (100 - clampedOff(offPercent)) * before / 100;
}

}  // namespace beatfall
