/*
 * Checks how an imported chart is folded into the lists the game plays, and how many notes were
 * changed or dropped on the way. A table of charts runs through one parameterised test, which also
 * puts every folded level through the level validator. The separate tests below cover the level's
 * end, its count-in beats and the refusal of a chart with nothing to play.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/rules/ChartFolding.h"
#include "level/rules/ChartImportError.h"
#include "level/rules/LevelValidator.h"

namespace beatfall {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Note = ImportedChart::Note;
using List = std::vector<std::int32_t>;

// Leaves the chart's other fields at their defaults; a test that depends on the beat length sets
// beatMs itself.
ImportedChart chartOf(std::vector<Note> notes) {
    ImportedChart chart;
    chart.notes = std::move(notes);
    return chart;
}

struct FoldCase {
    const char* name;
    // Each note begins with its start and its end in milliseconds; `none` as the end makes it a
    // tap.
    std::vector<Note> notes;
    // A double beat is its time written twice, as in {100, 100}. The hold lists alternate start
    // and end, so {100, 500, 600, 1000} is two holds.
    List beats, holds, doubleHolds;
    // A double counts once, not once per note, and heldNotes takes single and double holds
    // together. A chord of four taps is thus one double with two notes folded.
    int taps, doubles, heldNotes, folded;
};

class Folding : public ::testing::TestWithParam<FoldCase> {};

TEST_P(Folding, PlaysWhatTheGameCanAndCountsWhatItFolded) {
    const FoldCase& c = GetParam();
    // The second argument is the song's length in milliseconds; a note starting exactly at 60000
    // is already outside.
    const ChartFolding::Folded folded = ChartFolding::fold(chartOf(c.notes), 60000);
    EXPECT_THAT(folded.level.beatList, ElementsAreArray(c.beats));
    EXPECT_THAT(folded.level.longBeatList, ElementsAreArray(c.holds));
    EXPECT_THAT(folded.level.doubleLongBeatList, ElementsAreArray(c.doubleHolds));
    EXPECT_EQ(folded.taps, c.taps);
    EXPECT_EQ(folded.doubles, c.doubles);
    EXPECT_EQ(folded.holds, c.heldNotes);
    EXPECT_EQ(folded.folded, c.folded);
    // Folding must never yield a level the validator would refuse, whatever the chart looked like.
    EXPECT_THAT(LevelValidator::problemsOf(folded.level), IsEmpty());
}

constexpr auto none = std::nullopt;

// Cuts can change a note's kind. A hold from 100 to 2000 followed by one at 250 has to let go at
// 150, which leaves 50 ms, too short for a hold, so it becomes a tap at 100 and counts as folded.
// A pair of such holds becomes a double beat. A note written only 50 ms long also becomes a tap,
// but does not count as folded.
INSTANTIATE_TEST_SUITE_P(
    Charts, Folding,
    ::testing::Values(
        FoldCase{"TapsStayTaps", {{100, none, 0}, {200, none, 3}}, {100, 200}, {}, {}, 2, 0, 0, 0},
        FoldCase{"ChordOfTwoIsADoubleBeat", {{100, none, 0}, {100, none, 1}}, {100, 100}, {}, {}, 0, 1, 0, 0},
        FoldCase{"ChordOfFourIsADoubleBeat",
                 {{100, none, 0}, {100, none, 1}, {100, none, 2}, {100, none, 3}, {500, none, 0}},
                 {100, 100, 500},
                 {},
                 {},
                 1,
                 1,
                 0,
                 2},
        FoldCase{"HeldChordIsADoubleHoldToItsShorterEnd",
                 {{100, 900, 0}, {100, 700, 1}, {100, 800, 2}, {2000, none, 0}},
                 {2000},
                 {},
                 {100, 700},
                 1,
                 0,
                 1,
                 1},
        // two circles a moment: a held note and a tap stay both, a third note is folded
        FoldCase{"AHeldNoteAndATapOfOneChordStayBoth", {{100, none, 0}, {100, 900, 1}, {1000, none, 0}}, {100, 1000},
                 {100, 900}, {}, 2, 0, 1, 0},
        FoldCase{"AHeldNoteTakesOneTapOfItsChord", {{100, none, 0}, {100, 900, 1}, {100, none, 2}}, {100},
                 {100, 900}, {}, 1, 0, 1, 1},
        FoldCase{"TwoHeldTakeNoTapOfTheirChord", {{100, 900, 0}, {100, 900, 1}, {100, none, 2}, {1000, none, 0}},
                 {1000}, {}, {100, 900}, 1, 0, 1, 1},
        // taps under a held note are played as written
        FoldCase{"ATapUnderAHeldNoteStays", {{100, 2000, 0}, {1000, none, 1}}, {1000}, {100, 2000}, {}, 1, 0, 1, 0},
        FoldCase{"SingleAndDoubleHeldOverlap", {{100, 2000, 0}, {100, 2000, 1}, {500, 1500, 2}, {700, none, 3}},
                 {700}, {500, 1500}, {100, 2000}, 1, 0, 2, 0},
        // a held note starting under the one before it in its list: that one lets go 100 ms before
        FoldCase{"AHeldNoteUnderOneOfItsListCutsIt", {{100, 2000, 0}, {1000, 1500, 1}, {3000, none, 0}}, {3000},
                 {100, 900, 1000, 1500}, {}, 1, 0, 2, 1},
        FoldCase{"HoldCutTooShortIsATap", {{100, 2000, 0}, {250, 600, 1}}, {100}, {250, 600}, {}, 1, 0, 1, 1},
        FoldCase{"DoubleHoldCutTooShortIsADoubleBeat",
                 {{100, 2000, 0}, {100, 2000, 1}, {250, 600, 2}, {250, 600, 3}}, {100, 100}, {}, {250, 600}, 0, 1, 1,
                 1},
        FoldCase{"HoldsInARow",
                 {{100, 500, 0}, {600, 1000, 1}, {1100, none, 0}},
                 {1100},
                 {100, 500, 600, 1000},
                 {},
                 1,
                 0,
                 2,
                 0},
        // shorter than a hold the game shows
        FoldCase{"TinyHoldIsATap", {{100, 150, 0}}, {100}, {}, {}, 1, 0, 0, 0},
        FoldCase{
            "OutsideTheSongIsDropped", {{-5, none, 0}, {100, none, 0}, {60000, none, 1}}, {100}, {}, {}, 1, 0, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChartFolding, EndsTwoSecondsAfterTheLastNoteWithinTheSongAndCountsIn) {
    ImportedChart chart = chartOf({{2500, none, 0}, {3000, 5000, 1}});
    chart.beatMs = 500;
    const ChartFolding::Folded folded = ChartFolding::fold(chart, 60000);
    // The last note lets go at 5000, and 2000 ms more is still within the song.
    EXPECT_EQ(folded.level.endTime, 7000);
    // Holds the time of the first note; the hold at 3000 adds no entry.
    EXPECT_THAT(folded.level.base1List, ElementsAre(2500));
    // four beats before the first note, those within the song
    EXPECT_THAT(folded.level.primarryStarterBeat, ElementsAre(500, 1000, 1500, 2000));
    // The beat length of 500 ms set above still applies. Counting back from 1200 gives 700, 200
    // and then -300, which is before the song and is left out.
    chart.notes = {{1200, none, 0}, {3000, 5800, 1}};
    const ChartFolding::Folded late = ChartFolding::fold(chart, 6000);
    // 5800 + 2000 would be 7800, so the song's length caps it.
    EXPECT_EQ(late.level.endTime, 6000);
    EXPECT_THAT(late.level.primarryStarterBeat, ElementsAre(200, 700));
    // a hold past the song's end lets go with it
    chart.notes = {{1200, none, 0}, {3000, 9000, 1}};
    // The hold is shortened rather than dropped, because it starts within the song.
    EXPECT_THAT(ChartFolding::fold(chart, 6000).level.longBeatList, ElementsAre(3000, 6000));
}

TEST(ChartFolding, RefusesAChartWithNothingWithinItsSong) {
    // Notes outside the song are normally just dropped, but here none would be left, so an error
    // is thrown instead of returning an empty level.
    EXPECT_THROW(ChartFolding::fold(chartOf({{7000, none, 0}}), 6000), ChartImportError);
}

}  // namespace
}  // namespace beatfall
