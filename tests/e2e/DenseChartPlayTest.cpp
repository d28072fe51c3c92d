#include <gtest/gtest.h>

#include <string>

#include "PlayScreenRun.h"

namespace beatfall::testing {
namespace {

// Ten seconds of beats every 100 ms, each with a size pulse from one of the pulse lists; on hard every beat is two
// circles, so the field is as full as the game gets.
MusicItem denseChart(int pulseList) {
    MusicItem level;
    level.id = 91;
    for (std::int32_t moment = 1000; moment < 11000; moment += 100) level.beatList.push_back(moment);
    if (pulseList == 1) level.base1List = level.beatList;
    if (pulseList == 3) level.base3List = level.beatList;
    level.endTime = 12000;
    return level;
}

struct DenseCase {
    const char* name;
    int pulseList;
};

class DenseHardChartPlay : public ::testing::TestWithParam<DenseCase> {};

// Pulses closer than their rise used to compound until circles were released with their hit boxes below the view.
TEST_P(DenseHardChartPlay, PerfectPlayerHitsEveryCircleThroughThreeSteps) {
    PlayScreenRun run(denseChart(GetParam().pulseList), 3, false, "perfect", 3);
    run.harness.backend().step();  // the player starts and follows the releases from now on
    ASSERT_TRUE(run.camera->circleReleased);
    int released = 0;
    run.camera->circleReleased = [&, perfect = run.camera->circleReleased](const CameraScript::Release& release) {
        ++released;
        perfect(release);
    };
    ASSERT_TRUE(run.playToTheEnd(120));

    const AutoPlayResult result = run.player->result();
    EXPECT_EQ(result.stepsPlayed, 3);
    EXPECT_EQ(result.misses, 0);
    EXPECT_EQ(result.errors, 0);
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(released, 3 * 2 * 100) << "every beat of every step falls as two circles";
    EXPECT_GT(result.score, 0);
}

INSTANTIATE_TEST_SUITE_P(Pulses, DenseHardChartPlay,
                         ::testing::Values(DenseCase{"SmallPulseOnEveryBeat", 1},
                                           DenseCase{"LargestPulseOnEveryBeat", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace beatfall::testing
