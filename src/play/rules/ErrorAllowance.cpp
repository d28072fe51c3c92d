/*
 * Keeps an error count and a limit that moves by configured amounts. Each change looks its amount
 * up through amountIn, which prefers the fixed amounts and otherwise reads the last stored
 * configuration. Both numbers stop at the ends of the 32-bit range instead of wrapping.
 */
#include "play/rules/ErrorAllowance.h"

#include <algorithm>
#include <limits>

#include "engine/Int32Range.h"
#include "game/ConfigData.h"

namespace beatfall {

// The order must match the numeric values of Level, because the lookup uses the level as an index.
ErrorAllowance::Amounts ErrorAllowance::Amounts::of(const ConfigData& config) {
    return {{config.errorLevel1Count, config.errorLevel2Count, config.errorLevel3Count, config.errorLevel4Count,
             config.errorBoosterCount}};
}

ErrorAllowance::Amounts ErrorAllowance::Amounts::ofConfigurationText(std::string_view text) {
    return of(ConfigData::fromJson(text));
}

ErrorAllowance::Amounts ErrorAllowance::Amounts::defaults() { return of(ConfigData{}); }

std::int32_t ErrorAllowance::Amounts::of(Level level) const {
    // A negative level becomes a huge unsigned index, so the one upper bound check covers both
    // ends.
    const auto index = static_cast<std::size_t>(level);
    return index < byLevel.size() ? byLevel[index] : 0;
}

std::int32_t ErrorAllowance::amountOf(Level level) { return Amounts::of(ConfigData::getLastConfig()).of(level); }

ErrorAllowance::Level ErrorAllowance::levelOfStep(std::int32_t step) {
    switch (step) {
        case 1: return Level::One;
        case 2: return Level::Tow;
        case 3: return Level::Three;
        default: return Level::Four;
    }
}

void ErrorAllowance::increase() {
    if (numOfNegetives_ < std::numeric_limits<std::int32_t>::max()) ++numOfNegetives_;
}

void ErrorAllowance::increaseNegetiveLimit(Level level) { addToLimit(amountIn(level)); }

// Widened before the sign is turned, since the negative of the lowest 32-bit value does not fit in
// 32 bits.
void ErrorAllowance::decreaseNegetiveLimit(Level level) { addToLimit(-static_cast<std::int64_t>(amountIn(level))); }

void ErrorAllowance::resetNegetiveCount() {
    numOfNegetives_ = 0;
    // Replaces the limit, so amounts added by later steps or the booster are dropped.
    numOfNegetivesLimited_ = amountIn(Level::One);
}

void ErrorAllowance::addToLimit(std::int64_t count) {
    // Kept in range: a configuration with huge amounts must not wrap the allowance around.
    const std::int64_t sum = numOfNegetivesLimited_ + count;
    numOfNegetivesLimited_ = Int32Range::saturate(sum);
}

}  // namespace beatfall
