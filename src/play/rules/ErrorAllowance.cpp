/*
 * Keeps the errors made and the limit they are held against. Changes by level look up the
 * configured amount and go through addToLimit(), while a reset assigns the limit outright. Failure
 * is tested by equality, so the count has to be checked after each increase: with a limit of 3, a
 * count of 4 reads as failed and 5 does not.
 */
#include "play/rules/ErrorAllowance.h"

#include <algorithm>
#include <limits>

#include "engine/Int32Range.h"
#include "game/ConfigData.h"

namespace beatfall {

std::int32_t ErrorAllowance::amountOf(Level level) {
    const ConfigData config = ConfigData::getLastConfig();
    switch (level) {
        case Level::One: return config.errorLevel1Count;
        case Level::Tow: return config.errorLevel2Count;
        case Level::Three: return config.errorLevel3Count;
        case Level::Four: return config.errorLevel4Count;
        case Level::Booster: return config.errorBoosterCount;
    }
    return 0;
}

ErrorAllowance::Level ErrorAllowance::levelOfStep(std::int32_t step) {
    switch (step) {
        case 1: return Level::One;
        case 2: return Level::Tow;
        case 3: return Level::Three;
        // Step 0 and below land here too, not just 4 and up.
        default: return Level::Four;
    }
}

void ErrorAllowance::increase() {
    if (numOfNegetives_ < std::numeric_limits<std::int32_t>::max()) ++numOfNegetives_;
}

void ErrorAllowance::increaseNegetiveLimit(Level level) { addToLimit(amountOf(level)); }

// Widened before the minus, because negating the lowest 32-bit value would overflow.
void ErrorAllowance::decreaseNegetiveLimit(Level level) { addToLimit(-static_cast<std::int64_t>(amountOf(level))); }

void ErrorAllowance::resetNegetiveCount() {
    numOfNegetives_ = 0;
    numOfNegetivesLimited_ = amountOf(Level::One);
}

void ErrorAllowance::addToLimit(std::int64_t count) {
    // Kept in range: a configuration with huge amounts must not wrap the allowance around.
    const std::int64_t sum = numOfNegetivesLimited_ + count;
    numOfNegetivesLimited_ = Int32Range::saturate(sum);
}

}  // namespace beatfall
