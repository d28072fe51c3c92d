#include "play/rules/RunningScore.h"

#include <algorithm>
#include <limits>

namespace beatfall {

void RunningScore::increaseScore(std::int32_t addedScore) {
    const std::int64_t sum = static_cast<std::int64_t>(scoreNum_) + addedScore;
    scoreNum_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                   std::numeric_limits<std::int32_t>::max()));
}

}  // namespace beatfall
