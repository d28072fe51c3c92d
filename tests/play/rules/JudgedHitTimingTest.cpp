// The judgement's record of each hit's timing hands the bar the hits since it last asked, oldest first, and keeps
// only the newest while nobody asks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "play/rules/JudgedHitTiming.h"

namespace beatfall {
namespace {

TEST(JudgedHitTimingTest, HandsOverTheNewHitsOnceAndKeepsOnlyTheNewest) {
    JudgedHitTiming timing;
    std::vector<float> taken;
    timing.record(-12.5);
    timing.record(NAN);  // no hit
    timing.record(40);
    timing.takeNewHits(taken);
    EXPECT_EQ(taken, (std::vector<float>{-12.5F, 40.0F}));
    taken.clear();
    timing.takeNewHits(taken);
    EXPECT_TRUE(taken.empty()) << "each hit is news once";

    for (int i = 0; i < JudgedHitTiming::kKept + 5; ++i) timing.record(i);
    timing.takeNewHits(taken);
    ASSERT_EQ(taken.size(), static_cast<std::size_t>(JudgedHitTiming::kKept));
    EXPECT_EQ(taken.front(), 5.0F) << "the oldest went";
    EXPECT_EQ(taken.back(), static_cast<float>(JudgedHitTiming::kKept + 4));
}

}  // namespace
}  // namespace beatfall
