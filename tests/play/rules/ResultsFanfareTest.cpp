/*
 * Checks, for levels 0 to 12, which of two fanfares the results get, against a table indexed by
 * the level.
 */
#include <gtest/gtest.h>

#include "play/rules/ResultsFanfare.h"

namespace beatfall {
namespace {

TEST(ResultsFanfare, TheFirstFanfarePlaysUpToThreeStarsAndAtTheFirstCupAndDiamond) {
    const int expected[13] = {1, 1, 1, 1, 2, 2, 2, 1, 2, 2, 1, 2, 2};
    for (std::int32_t level = 0; level <= 12; ++level) {
        EXPECT_EQ(ResultsFanfare::of(level), expected[level]) << "level " << level;
    }
}

}  // namespace
}  // namespace beatfall
