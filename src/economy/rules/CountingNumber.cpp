/*
 * Works out the shown number from the elapsed share of the duration; `advance` stops exactly at
 * the duration, where `value` returns the target itself.
 */
#include "economy/rules/CountingNumber.h"

#include <algorithm>
#include <cmath>

namespace beatfall {

void CountingNumber::jumpTo(std::int64_t value) {
    from_ = value;
    to_ = value;
    elapsed_ = seconds_;
}

void CountingNumber::countTo(std::int64_t target) {
    if (target == to_) return;
    // Must be read before the target and time change.
    from_ = value();
    to_ = target;
    elapsed_ = 0;
}

void CountingNumber::advance(double seconds) { elapsed_ = std::min(seconds_, elapsed_ + std::max(seconds, 0.0)); }

std::int64_t CountingNumber::value() const {
    if (!isCounting() || seconds_ <= 0) return to_;
    const double share = elapsed_ / seconds_;
    // From 100 to 250, halfway gives 100 + 75 = 175.
    return from_ + static_cast<std::int64_t>(std::floor(static_cast<double>(to_ - from_) * share));
}

}  // namespace beatfall
