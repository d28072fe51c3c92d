#include <gtest/gtest.h>

#include "level/rules/FieldGeometry.h"

namespace beatfall {
namespace {

// A 9:16 view: W = 5.625, H = 10; the line across the buttons is at y = -2.
const Vec2 kView{5.625F, 10.0F};

TEST(FieldGeometry, AHitIsWorthTwoAboveTheEarlyLineAndOneBelowIt) {
    const FieldGeometry field(kView, Difficulty::easy());
    EXPECT_FLOAT_EQ(field.verticalLineY(), -2.0F);
    struct Case {
        float referenceY;
        std::int32_t points;
    };
    // The early line lies 0.385 above the line: a circle at its moment (reference point 0.432 below the buttons'
    // top) scores 2, the same circle 300 ms later at step 1 (2.1 units lower) scores 1.
    for (const Case wanted :
         {Case{0.0F, 2}, Case{-0.432F, 2}, Case{-1.6F, 2}, Case{-1.615F, 1}, Case{-2.532F, 1}, Case{-5.0F, 1}}) {
        SCOPED_TRACE(wanted.referenceY);
        EXPECT_EQ(field.hitPointsAt(wanted.referenceY), wanted.points);
    }
}

TEST(FieldGeometry, LanesAreNumberedFromTheRightAndOwnTheirLeftEdge) {
    for (const Difficulty difficulty : {Difficulty::easy(), Difficulty::medium(), Difficulty::hard()}) {
        SCOPED_TRACE(difficulty.number());
        const FieldGeometry field(kView, difficulty);
        const std::vector<float> lanes = field.laneCenters();
        ASSERT_EQ(static_cast<int>(lanes.size()), difficulty.laneCount());
        const float half = field.buttonSize().x / 2;
        for (int index = 0; index < difficulty.laneCount(); ++index) {
            const int fromRight = difficulty.laneCount() - index;
            EXPECT_EQ(field.columnFromRight(lanes[index], lanes), fromRight);
            EXPECT_EQ(field.columnFromRight(lanes[index] - half, lanes), fromRight) << "the left edge is the lane's";
            EXPECT_NE(field.columnFromRight(lanes[index] + half, lanes), fromRight) << "the right edge is not";
            EXPECT_NEAR(field.buttonArea(fromRight).center.x, lanes[index], 1e-5F);
        }
        EXPECT_EQ(field.columnFromRight(kView.x, lanes), 0) << "outside the field";
    }
    EXPECT_EQ(FieldGeometry(kView, Difficulty(4)).columnFromRight(0, {0}), 0) << "an unknown difficulty has no lanes";
}

}  // namespace
}  // namespace beatfall
