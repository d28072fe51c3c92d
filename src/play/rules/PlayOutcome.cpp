/*
 * Builds the line by plain concatenation; the values are numbers and booleans, so none needs
 * quoting or escaping.
 */
#include "play/rules/PlayOutcome.h"

namespace beatfall {

std::string PlayOutcome::toJsonLine() const {
    return "{\"score\":" + std::to_string(score) + ",\"rewardLevel\":" + std::to_string(rewardLevel) +
           ",\"errors\":" + std::to_string(errors) + ",\"misses\":" + std::to_string(misses) +
           ",\"stepsPlayed\":" + std::to_string(stepsPlayed) + ",\"failed\":" + (failed ? "true" : "false") +
           ",\"resumes\":" + std::to_string(resumes) + "}";
}

}  // namespace beatfall
