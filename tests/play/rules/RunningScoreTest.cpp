/*
 * Runs lists of increases through a score and compares the final total, including sums that would
 * pass the largest 32-bit value.
 */
#include "play/rules/RunningScore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace beatfall {
namespace {

TEST(RunningScoreTest, StartsAtZeroAndAddsEveryIncreaseHeldAtTheTop) {
    constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        std::vector<std::int32_t> increases;
        std::int32_t total;
    };
    const std::vector<Case> cases{
        {"nothing yet", {}, 0},
        {"hits add up", {7, 2}, 9},
        {"a zero adds nothing", {5, 0}, 5},
        {"held at the top rather than wrapping negative", {kTop, 1}, kTop},
        {"the top reached in two", {kTop - 1, 2}, kTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own score, so no total carries over. For kTop - 1 and then 2 the
        // plain sum would be one past the top, yet kTop is expected.
        RunningScore score;
        for (std::int32_t increase : c.increases) score.increaseScore(increase);
        EXPECT_EQ(score.scoreNum(), c.total);
    }
}

}  // namespace
}  // namespace beatfall
