/*
 * Writes the outcome of a play as one line of JSON, joined by hand; only numbers and booleans go
 * in, so nothing needs escaping.
 */
#include "app/AutoPlayResult.h"

namespace beatfall {

std::string AutoPlayResult::downloadFields() const {
    // The byte count decides for both fields: without it neither is written, and with it a missing
    // time becomes 0.
    if (!downloadBytes) return "";
    return ",\"downloadBytes\":" + std::to_string(*downloadBytes) + ",\"downloadMs\":" + std::to_string(downloadMs.value_or(0));
}

std::string AutoPlayResult::toJson() const {
    return "{\"score\":" + std::to_string(score) + ",\"rewardLevel\":" + std::to_string(rewardLevel) +
           ",\"errors\":" + std::to_string(errors) + ",\"misses\":" + std::to_string(misses) +
           ",\"stepsPlayed\":" + std::to_string(stepsPlayed) + ",\"failed\":" + (failed ? "true" : "false") +
           ",\"frames\":" + std::to_string(frames) + ",\"resumes\":" + std::to_string(resumes) +
           ",\"coins\":" + std::to_string(coins) + ",\"hearts\":" + std::to_string(hearts) +
           ",\"best\":" + std::to_string(best) + downloadFields() + "}";
}

}  // namespace beatfall
