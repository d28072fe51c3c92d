#pragma once

#include <cstdint>
#include <string>

namespace beatfall {

// What a play came to, as the rules count it: the fields of autoplay's result line that belong to the play itself
// (the wallet and the stored best belong to the player's data, not to the play).
struct PlayOutcome {
    std::int64_t score = 0;
    std::int32_t rewardLevel = 0;
    std::int32_t errors = 0;
    std::int32_t misses = 0;
    std::int32_t stepsPlayed = 0;
    bool failed = false;
    std::int32_t resumes = 0;

    bool operator==(const PlayOutcome&) const = default;
    // One JSON line with autoplay's field names.
    std::string toJsonLine() const;
};

}  // namespace beatfall
