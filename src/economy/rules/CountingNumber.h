#pragma once

#include <cstdint>

namespace beatfall {

// A number label that counts to a target over a duration: from what it showed when the target moved to the target
// exactly, one value a frame. The target is always the wallet's value, never the label's own text, so a label that
// was showing something else (a count-up cut short, another screen's number) still ends on what the wallet holds.
class CountingNumber {
public:
    explicit CountingNumber(double seconds = 1.0) : seconds_(seconds) {}

    // Shows the value at once.
    void jumpTo(std::int64_t value);
    // Counts from the value shown now to the target; nothing changes when the target is already the one.
    void countTo(std::int64_t target);
    void advance(double seconds);
    std::int64_t value() const;
    std::int64_t target() const { return to_; }
    bool isCounting() const { return elapsed_ < seconds_; }

private:
    double seconds_;
    double elapsed_ = 0;
    std::int64_t from_ = 0;
    std::int64_t to_ = 0;
};

}  // namespace beatfall
