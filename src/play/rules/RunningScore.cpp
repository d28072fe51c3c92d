/*
 * Adds in 64 bits before narrowing, so the sum itself cannot overflow.
 */
#include "play/rules/RunningScore.h"

#include "engine/Int32Range.h"

namespace beatfall {

void RunningScore::increaseScore(std::int32_t addedScore) {
    const std::int64_t sum = static_cast<std::int64_t>(scoreNum_) + addedScore;
    scoreNum_ = Int32Range::saturate(sum);
}

}  // namespace beatfall
