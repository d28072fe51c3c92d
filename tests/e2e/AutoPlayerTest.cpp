#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "PlayScreenRun.h"
#include "engine/runtime/Engine.h"
#include "level/CircleScript.h"
#include "level/LiveCircles.h"

namespace beatfall::testing {
namespace {

// Every step of this level ends in the first frame that reads the song's clock: the step's end and the next
// step's start come so close that the controller's "ended" flag drops and rises again between two looks.
TEST(AutoPlayer, CountsAStepThatEndsInItsFirstFrame) {
    MusicItem level;
    level.beatList = {0};
    level.endTime = 1;
    PlayScreenRun run(level, 2, false, "perfect", 4);
    ASSERT_TRUE(run.playToTheEnd(120)) << "steps counted: " << run.player->stepsPlayed();
    EXPECT_EQ(run.player->result().stepsPlayed, 4);
    EXPECT_EQ(run.camera->currentStep(), 4) << "no step went uncounted";
}

// A hold that ends near the 32-bit limit, released late: the player holds it to the limit rather than letting
// the sum run past it.
TEST(PerfectPlayer, HoldsANoteEndingNearTheClockLimitToTheLimit) {
    MusicItem level;
    level.beatList = {15000};
    level.endTime = 20000;
    PlayScreenRun run(level, 1, false, "perfect", 1);
    ASSERT_TRUE(run.harness.runUntil([&] { return run.camera->hasStarted() && run.camera->readClock() > 0; }, 10));
    const std::int32_t now = run.camera->readClock();
    const float lane = CameraScript::randomLevels().front();
    run.camera->circleReleased({nullptr, lane, now, std::numeric_limits<std::int32_t>::max() - 5, now});

    run.harness.runFor(4.0);
    EXPECT_EQ(run.harness.engine().input().touchCount(), 1) << "the hold was let go";
}

// Held notes written to end near the 32-bit limit, dozens open at once: each ends with the level, its finger lifts
// and its circle goes back to the pool once its trail has passed, so nothing stays on the field after the step.
TEST(PerfectPlayer, HoldsWrittenToEndNearTheLimitEndWithTheLevelAndAreRecycled) {
    MusicItem level;
    level.beatList = {500};
    level.endTime = 6000;
    for (std::int32_t i = 0; i < 60; ++i) {
        level.longBeatList.push_back(1000 + 30 * i);
        level.longBeatList.push_back(std::numeric_limits<std::int32_t>::max() - 60 + i);
    }
    PlayScreenRun run(level, 1, false, "perfect", 1);
    ASSERT_TRUE(run.playToTheEnd(60));
    run.harness.runFor(3.0);

    EXPECT_EQ(run.player->result().misses, 0);
    EXPECT_EQ(run.harness.engine().input().touchCount(), 0) << "every hold was let go";
    std::vector<Note*> notes;
    std::vector<CircleScript*> circles;
    run.camera->liveCircles()->circlesOverlapping({{0, 0}, {1e9F, 1e9F}}, notes, circles);
    ASSERT_FALSE(circles.empty());
    for (const CircleScript* circle : circles) EXPECT_FALSE(circle->note().isStarted) << "a circle still falls";
}

}  // namespace
}  // namespace beatfall::testing
