/*
 * Checks the rules that change from step to step and with the difficulty, and the choice of lanes
 * for falling circles. Step speeds and look-ahead times are compared with a shared table. The lane
 * tests draw long runs from a seeded Random and compare each lane with the one before.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Random.h"
#include "level/rules/LaneChooser.h"
#include "level/rules/StepFlow.h"
#include "support/StepTable.h"

namespace beatfall {
namespace {

TEST(StepFlow, EachStepPlaysFasterAndHigherWithTheLookAheadMeasuredAgain) {
    for (const testing::StepCase& wanted : testing::kStepTable) {
        SCOPED_TRACE(wanted.step);
        EXPECT_FLOAT_EQ(StepFlow::pitchOfStep(wanted.step), wanted.pitch);
        EXPECT_FLOAT_EQ(StepFlow::speedOfStep(wanted.step), wanted.speed);
        // The look-ahead is worked out from the step's own speed and pitch, so an error in either
        // can show up here too.
        const auto lookAhead =
            StepFlow::lookAheadFor(10.0F, StepFlow::speedOfStep(wanted.step), StepFlow::pitchOfStep(wanted.step));
        EXPECT_EQ(lookAhead.circlesDeltaTime, wanted.circlesDeltaTime);
        EXPECT_EQ(lookAhead.continusCircleLimitTime, wanted.continusCircleLimitTime);
    }
}

TEST(StepFlow, TheFinalPromptComesAfterTheLastRewardedStep) {
    for (std::int32_t step = 1; step <= 7; ++step) {
        SCOPED_TRACE(step);
        // Each known difficulty has exactly one such step among the seven, and an unknown one has
        // none.
        EXPECT_EQ(StepFlow::isFinalPromptStep(Difficulty::easy(), step), step == 5);
        EXPECT_EQ(StepFlow::isFinalPromptStep(Difficulty::medium(), step), step == 4);
        EXPECT_EQ(StepFlow::isFinalPromptStep(Difficulty::hard(), step), step == 4);
        EXPECT_FALSE(StepFlow::isFinalPromptStep(Difficulty(7), step));
    }
}

TEST(Difficulty, LanesBonusAndDoublesFollowTheNumber) {
    // Lanes do not grow with difficulty: hard has 5, fewer than medium's 6, and differs by its
    // bonus and its doubles instead.
    EXPECT_EQ(Difficulty::easy().laneCount(), 4);
    EXPECT_EQ(Difficulty::medium().laneCount(), 6);
    EXPECT_EQ(Difficulty::hard().laneCount(), 5);
    EXPECT_EQ(Difficulty(0).laneCount(), 5) << "an unknown number plays as five lanes";
    EXPECT_FALSE(Difficulty(0).isKnown());
    EXPECT_EQ(Difficulty::easy().hitBonus(), 0);
    EXPECT_EQ(Difficulty::hard().hitBonus(), 2);
    EXPECT_TRUE(Difficulty::hard().everyBeatIsDouble());
    EXPECT_FALSE(Difficulty::medium().everyBeatIsDouble());
    EXPECT_EQ(Difficulty{}, Difficulty::medium()) << "medium until a level is chosen";
}

TEST(LaneChooser, CirclesCloserThanTheLimitNeverShareALane) {
    const std::vector<std::vector<float>> fields{{-2, -1, 1, 2}, {-3, -2, -1, 1, 2, 3}, {-2, -1, 0, 1, 2}};
    for (const auto& lanes : fields) {
        LaneChooser chooser;
        chooser.setLanes(lanes);
        // The fixed seed makes each run draw the same lanes, so a failure can be repeated.
        Random random(7);
        float previous = chooser.getRandXPos(0, 171, random);
        bool sharedWhenFarApart = false;
        // Circles come 100 ms apart, inside the limit of 171, so each draw must leave the previous
        // lane.
        for (std::int32_t t = 100; t < 40000; t += 100) {
            const float x = chooser.getRandXPos(t, 171, random);
            EXPECT_NE(x, previous) << "100 ms after the last circle, at " << t;
            previous = x;
            // The second circle's lane is not kept in previous, so the next draw is compared with
            // the first circle only.
            EXPECT_NE(chooser.getNextNotRepeatedRand(x, random), x) << "the second circle of a double";
        }
        // Now 1000 ms apart, well past 171. Sharing is allowed but not required of any one draw,
        // so a single match among the forty is enough.
        for (std::int32_t t = 40000; t < 80000; t += 1000) {
            const float x = chooser.getRandXPos(t, 171, random);
            sharedWhenFarApart = sharedWhenFarApart || x == previous;
            previous = x;
        }
        EXPECT_TRUE(sharedWhenFarApart) << "circles far apart may share a lane";
    }
}

TEST(LaneChooser, TheSubstituteTableAvoidsTheRepeatedLane) {
    // No lane maps to itself, and each substitute lies in 0 to 3, so it exists even on a four-lane
    // field: a repeated lane 5 becomes 3.
    const int substitutes[] = {2, 3, 0, 1, 2, 3};
    for (int lane = 0; lane < 6; ++lane) EXPECT_EQ(LaneChooser::substituteLane(lane), substitutes[lane]);
    // A lane outside the table falls back to 0.
    EXPECT_EQ(LaneChooser::substituteLane(9), 0);
}

}  // namespace
}  // namespace beatfall
