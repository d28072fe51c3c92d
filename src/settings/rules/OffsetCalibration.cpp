/*
 * Reduces each tap to one signed error in milliseconds and derives an offset from the list of
 * them. tap() only appends; suggestion() works through the whole list again on each call and
 * changes nothing, so it can be asked after every tap. Taps made under different offsets can be
 * mixed, as each is stored with its own offset removed.
 */
#include "settings/rules/OffsetCalibration.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace beatfall {
namespace {

// Takes a copy because nth_element reorders it. The list must not be empty.
double medianOf(std::vector<double> values) {
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1) return upper;
    // Everything before the middle is now no larger than it, so the greatest there is the other
    // middle value: {4, 1, 3, 2} gives 3 and 2, so 2.5.
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2;
}

}  // namespace

OffsetCalibration::OffsetCalibration(double firstClickSeconds, double intervalSeconds)
    : firstClick_(firstClickSeconds), interval_(intervalSeconds) {
    // Written as a negation so that NaN is refused too.
    if (!(intervalSeconds > 0)) throw std::invalid_argument("the clicks need a positive interval");
}

void OffsetCalibration::tap(double clockSeconds, int offsetInUseMs) {
    if (!std::isfinite(clockSeconds) || clockSeconds < firstClick_ - interval_ / 2) return;
    // With the first click at 0 and 0.5 s between clicks, a tap at 1.07 s belongs to the click at
    // 1.0. It is 70 ms late, and with 20 ms in use 50 is stored; taps all like it suggest -50.
    const double click = firstClick_ + std::round((clockSeconds - firstClick_) / interval_) * interval_;
    // What the clock would have read with no offset: the offset in use is taken back out.
    errorsMs_.push_back((clockSeconds - click) * 1000.0 - offsetInUseMs);
}

std::optional<OffsetCalibration::Suggestion> OffsetCalibration::suggestion() const {
    if (taps() < kMinTaps) return std::nullopt;
    const double median = medianOf(errorsMs_);
    std::vector<double> deviations;
    deviations.reserve(errorsMs_.size());
    for (double error : errorsMs_) deviations.push_back(std::abs(error - median));
    // Very even taps with a median deviation of 2 ms would give a limit of 6, so the floor of 30
    // holds; at 15 ms the limit is 45.
    const double limit = std::max(kMinOutlierMs, 3 * medianOf(deviations));
    std::vector<double> kept;
    for (double error : errorsMs_) {
        if (std::abs(error - median) <= limit) kept.push_back(error);
    }
    if (2 * kept.size() < errorsMs_.size()) return std::nullopt;
    double mean = 0;
    for (double error : kept) mean += error;
    mean /= static_cast<double>(kept.size());
    double squares = 0;
    for (double error : kept) squares += (error - mean) * (error - mean);
    const double spread = std::sqrt(squares / static_cast<double>(kept.size()));
    if (spread > kMaxSpreadMs) return std::nullopt;
    Suggestion result;
    // The clock reads `mean` ms late against what the player hears; the offset takes that back.
    result.offsetMs = static_cast<int>(std::lround(-mean));
    result.spreadMs = spread;
    result.tapsUsed = static_cast<int>(kept.size());
    result.tapsDropped = taps() - result.tapsUsed;
    return result;
}

}  // namespace beatfall
