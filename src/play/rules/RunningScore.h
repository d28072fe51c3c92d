#pragma once

#include <cstdint>

namespace beatfall {

// The running score of a play: it starts at 0, only grows, and carries over steps and resumes.
class RunningScore {
public:
    // Held within 32 bits rather than wrapping into a negative score.
    void increaseScore(std::int32_t addedScore);
    std::int32_t scoreNum() const { return scoreNum_; }

private:
    std::int32_t scoreNum_ = 0;
};

}  // namespace beatfall
