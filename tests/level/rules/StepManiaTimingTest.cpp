#include <gtest/gtest.h>

#include <string>

#include "level/rules/ChartImportError.h"
#include "level/rules/StepManiaTiming.h"

namespace beatfall {
namespace {

using Sections = StepManiaTiming::Sections;

struct TimeCase {
    const char* name;
    Sections sections;
    double beat;
    double seconds;
};

class ClockOfBeats : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ClockOfBeats, PutsEachBeatOnItsSecond) {
    EXPECT_NEAR(StepManiaTiming(GetParam().sections).secondsAt(GetParam().beat), GetParam().seconds, 1e-9);
}

// At 120 beats a minute a beat lasts 0.5 s.
INSTANTIATE_TEST_SUITE_P(
    Songs, ClockOfBeats,
    ::testing::Values(TimeCase{"SteadyTempo", {0, {{0, 120}}}, 4, 2.0},
                      // beat 0 comes 0.5 s into the audio
                      TimeCase{"NegativeOffset", {-0.5, {{0, 120}}}, 2, 1.5},
                      TimeCase{"PositiveOffset", {0.1, {{0, 120}}}, 1, 0.4},
                      // 4 beats at 0.5 s, 2 at 0.25 s
                      TimeCase{"TempoChange", {0, {{0, 120}, {4, 240}}}, 6, 2.5},
                      TimeCase{"TempoChangesOutOfOrder", {0, {{4, 240}, {0, 120}}}, 6, 2.5},
                      // the notes of a stop's beat come before it, those of a delay's beat after it
                      TimeCase{"OnAStop", {0, {{0, 120}}, {{2, 1.0}}}, 2, 1.0},
                      TimeCase{"AfterAStop", {0, {{0, 120}}, {{2, 1.0}}}, 3, 2.5},
                      TimeCase{"OnADelay", {0, {{0, 120}}, {}, {{2, 0.5}}}, 2, 1.5},
                      TimeCase{"BeforeADelay", {0, {{0, 120}}, {}, {{2, 0.5}}}, 1, 0.5},
                      // beats 4 to 6 take no time
                      TimeCase{"InAWarp", {0, {{0, 120}}, {}, {}, {{4, 2}}}, 5, 2.0},
                      TimeCase{"AfterAWarp", {0, {{0, 120}}, {}, {}, {{4, 2}}}, 8, 3.0},
                      TimeCase{"OverlappingWarps", {0, {{0, 120}}, {}, {}, {{4, 2}, {5, 2}}}, 8, 2.5},
                      // a warp over a tempo change: 4 beats at 0.5 s, beats 4 to 5 warped, 1 beat at 0.25 s
                      TimeCase{"WarpAcrossTempos", {0, {{0, 120}, {4, 240}}, {}, {}, {{3, 2}}}, 6, 1.5 + 0.25}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StepManiaTiming, SkipsTheNotesOfWarpsAndFakesFromTheirFirstBeat) {
    Sections sections{0, {{0, 120}}, {}, {}, {{4, 2}}, {{10, 1}}};
    const StepManiaTiming timing(sections);
    EXPECT_FALSE(timing.isSkipped(3.75));
    EXPECT_TRUE(timing.isSkipped(4));
    EXPECT_TRUE(timing.isSkipped(5.5));
    EXPECT_FALSE(timing.isSkipped(6));
    EXPECT_TRUE(timing.isSkipped(10));
    EXPECT_FALSE(timing.isSkipped(11));
    EXPECT_DOUBLE_EQ(StepManiaTiming({0, {{0, 120}, {8, 60}}}).secondsPerBeatAt(9), 1.0);
}

TEST(StepManiaTiming, RefusesClocksThatCannotRun) {
    for (const Sections& sections : {Sections{0, {}}, Sections{0, {{0, 120}, {4, 0}}}, Sections{0, {{0, -60}}},
                                     Sections{0, {{0, 120}}, {{2, -1}}}, Sections{0, {{0, 120}}, {}, {}, {{2, -1}}}}) {
        EXPECT_THROW(StepManiaTiming{sections}, ChartImportError);
    }
}

}  // namespace
}  // namespace beatfall
