/*
 * Drives a number with explicit time steps and checks the whole value it shows: halfway lies in
 * the middle, the end is exact, and time past the end stays on the target.
 */
#include <gtest/gtest.h>

#include "economy/rules/CountingNumber.h"

namespace beatfall {
namespace {

TEST(CountingNumber, CountsToTheTargetOverItsDurationAndEndsOnItExactly) {
    struct Case {
        std::int64_t from;
        std::int64_t to;
        double after;
        std::int64_t shown;
    };
    // Fractions are cut, not rounded: 0.999 of the way to 100 shows 99, and 0.34 of the way to 3
    // is 1.02 and shows 1.
    for (const Case& c : {Case{0, 100, 0.0, 0}, Case{0, 100, 0.5, 50}, Case{0, 100, 0.999, 99}, Case{0, 100, 1.0, 100},
                          Case{0, 100, 7.0, 100}, Case{80, 20, 0.5, 50}, Case{0, 3, 0.34, 1}, Case{5, 5, 0.0, 5}}) {
        CountingNumber number;
        number.jumpTo(c.from);
        number.countTo(c.to);
        number.advance(c.after);
        EXPECT_EQ(number.value(), c.shown) << c.from << " -> " << c.to << " after " << c.after;
    }
}

TEST(CountingNumber, ANewTargetCountsOnFromWhatIsShownNotFromTheOldTarget) {
    CountingNumber number;
    number.jumpTo(0);
    number.countTo(100);
    number.advance(0.5);
    number.countTo(200);  // the wallet moved again while the label counted
    EXPECT_EQ(number.value(), 50);
    number.advance(0.5);
    // The new count runs from 50 to 200, so half of it adds 75.
    EXPECT_EQ(number.value(), 125);
    number.advance(-3);  // a frame cannot count backwards
    EXPECT_EQ(number.value(), 125);
    number.advance(0.5);
    EXPECT_EQ(number.value(), 200);
    EXPECT_FALSE(number.isCounting());
}

}  // namespace
}  // namespace beatfall
