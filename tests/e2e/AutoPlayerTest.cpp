#include <gtest/gtest.h>

#include <limits>

#include "PlayScreenRun.h"
#include "engine/runtime/Engine.h"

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
    EXPECT_EQ(run.camera->step, 4) << "no step went uncounted";
}

// A hold that ends near the 32-bit limit, released late: the player holds it to the limit rather than letting
// the sum run past it.
TEST(PerfectPlayer, HoldsANoteEndingNearTheClockLimitToTheLimit) {
    MusicItem level;
    level.beatList = {15000};
    level.endTime = 20000;
    PlayScreenRun run(level, 1, false, "perfect", 1);
    ASSERT_TRUE(run.harness.runUntil([&] { return run.camera->isStarted && run.camera->readClock() > 0; }, 10));
    const std::int32_t now = run.camera->readClock();
    const float lane = CameraScript::randomLevels().front();
    run.camera->circleReleased({nullptr, lane, now, std::numeric_limits<std::int32_t>::max() - 5, now});

    run.harness.runFor(4.0);
    EXPECT_EQ(run.harness.engine().input().touchCount(), 1) << "the hold was let go";
}

}  // namespace
}  // namespace beatfall::testing
