#include "app/AutoPlayResult.h"

namespace beatfall {

std::string AutoPlayResult::toJson() const {
    return "{\"score\":" + std::to_string(score) + ",\"rewardLevel\":" + std::to_string(rewardLevel) +
           ",\"errors\":" + std::to_string(errors) + ",\"misses\":" + std::to_string(misses) +
           ",\"stepsPlayed\":" + std::to_string(stepsPlayed) + ",\"failed\":" + (failed ? "true" : "false") +
           ",\"frames\":" + std::to_string(frames) + "}";
}

}  // namespace beatfall
