#include <gtest/gtest.h>

#include "PlayScreenRun.h"
#include "level/rules/ChartFolding.h"
#include "level/rules/LevelValidator.h"

namespace beatfall::testing {
namespace {

// A chart as osu!mania players write them, folded for this game: four columns, a note every 150 ms, chords of
// two and three, taps under double held notes, and a held note starting under another one.
MusicItem foldedChart() {
    ImportedChart chart;
    chart.beatMs = 600;
    for (int i = 0; i < 80; ++i) {
        const std::int32_t time = 2400 + i * 150;
        const int column = i % 4;
        if (i % 20 == 0) {
            chart.notes.push_back({time, time + 900, column});
            chart.notes.push_back({time, time + 800, (column + 1) % 4});
        } else if (i % 20 == 10) {
            chart.notes.push_back({time, time + 500, column});
        } else if (i % 20 == 12) {
            // starts while the one of step 10 is down: that one is cut to end 100 ms before
            chart.notes.push_back({time, time + 400, column});
        } else if (i % 20 < 4 || (i % 20 > 10 && i % 20 < 15)) {
            continue;  // the held notes' rests
        } else {
            chart.notes.push_back({time, std::nullopt, column});
            if (i % 3 == 0) chart.notes.push_back({time, std::nullopt, (column + 2) % 4});
            if (i % 9 == 0) chart.notes.push_back({time, std::nullopt, (column + 3) % 4});
        }
    }
    ChartFolding::Folded folded = ChartFolding::fold(chart, 20000);
    folded.level.id = 93;
    return folded.level;
}

class FoldedChartPlay : public ::testing::TestWithParam<int> {};

// Every difficulty, through three ever faster steps: what the folding leaves is what a player can play.
TEST_P(FoldedChartPlay, PerfectPlayerPlaysAFoldedChartWithoutAnError) {
    const MusicItem level = foldedChart();
    ASSERT_TRUE(LevelValidator::problemsOf(level).empty());
    ASSERT_FALSE(level.longBeatList.empty());
    ASSERT_FALSE(level.doubleLongBeatList.empty());
    PlayScreenRun run(level, GetParam(), false, "perfect", 3);
    ASSERT_TRUE(run.playToTheEnd(180));

    const AutoPlayResult result = run.player->result();
    EXPECT_EQ(result.stepsPlayed, 3);
    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(result.misses, 0);
    EXPECT_FALSE(result.failed);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, FoldedChartPlay, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace beatfall::testing
