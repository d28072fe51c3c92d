/*
 * A ring buffer: record() writes behind the newest hit, and takeNewHits() appends everything held
 * to the caller's vector, then empties it.
 */
#include "play/rules/JudgedHitTiming.h"

#include <cmath>

namespace beatfall {

void JudgedHitTiming::record(double offsetMs) {
    if (!std::isfinite(offsetMs)) return;
    if (count_ == kKept) {
        // Full: the oldest goes.
        first_ = (first_ + 1) % kKept;
        // With first_ at 5, it moves to 6 and the new hit lands in slot (6 + 31) % 32 = 5.
        --count_;
    }
    pending_[static_cast<std::size_t>((first_ + count_) % kKept)] = static_cast<float>(offsetMs);
    ++count_;
}

void JudgedHitTiming::takeNewHits(std::vector<float>& offsetsMs) {
    for (int i = 0; i < count_; ++i) offsetsMs.push_back(pending_[static_cast<std::size_t>((first_ + i) % kKept)]);
    first_ = 0;
    count_ = 0;
}

}  // namespace beatfall
