#include <gtest/gtest.h>

#include <string>

#include "PlayScreenRun.h"
#include "play/rules/ScoreCeiling.h"

namespace beatfall::testing {
namespace {

// Twelve seconds of what charts hold: taps, double beats written both ways, held notes short and long, a double
// hold; endTime a little after the last note, as a text chart's.
MusicItem mixedChart() {
    MusicItem level;
    level.id = 92;
    for (std::int32_t moment = 1000; moment < 5000; moment += 250) level.beatList.push_back(moment);
    for (const std::int32_t moment : {5500, 5500, 6000, 6000, 9500, 10000, 10250, 10500, 10500}) {
        level.beatList.push_back(moment);
    }
    level.base1List = level.beatList;
    level.longBeatList = {6500, 7000, 7200, 9000};
    level.doubleLongBeatList = {11000, 12500};
    level.endTime = 14500;
    return level;
}

struct CeilingCase {
    const char* name;
    int difficulty;
    int steps;
    double frameSeconds = HeadlessBackend::kDefaultStep;
};

class PerfectPlayScore : public ::testing::TestWithParam<CeilingCase> {};

// What the score ceiling works out for a perfect play is what the game's perfect player scores through the play
// screen, never less (an honest play would be stored as 69) and not much more (frames come less often than the
// ceiling's, so a hold ticks a little less).
TEST_P(PerfectPlayScore, MatchesThePerfectPlayerThroughThePlayScreen) {
    const CeilingCase& c = GetParam();
    const MusicItem level = mixedChart();
    PlayScreenRun run(level, c.difficulty, false, "perfect", c.steps, c.frameSeconds);
    ASSERT_TRUE(run.playToTheEnd(200));
    const AutoPlayResult result = run.player->result();
    ASSERT_EQ(result.misses, 0);
    ASSERT_EQ(result.stepsPlayed, c.steps);

    const std::int64_t worked = ScoreCeiling::perfectPlay(level, Difficulty(c.difficulty), c.steps);
    EXPECT_GE(worked, result.score);
    EXPECT_LE(worked, result.score * 103 / 100) << "played " << result.score;
}

INSTANTIATE_TEST_SUITE_P(Difficulties, PerfectPlayScore,
                         ::testing::Values(CeilingCase{"EasyToItsFinalPrompt", 1, 4},
                                           CeilingCase{"MediumOneStep", 2, 1},
                                           CeilingCase{"HardToItsFinalPrompt", 3, 3},
                                           // Holds tick more often the shorter the frames.
                                           CeilingCase{"HardAt240FramesASecond", 3, 2, 1.0 / 240}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace beatfall::testing
