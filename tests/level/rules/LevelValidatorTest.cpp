/*
 * Checks the sentences LevelValidator returns for levels that cannot be played as written.
 * problemsOf looks at the lists alone, while refusalsOf also judges the end time, against the song
 * when its length is given. Levels are either built by hand or parsed from chart text; in the
 * second case the ChartLines filled by parse let the messages name the line of each entry. The
 * matchers expect an exact number of problems in a fixed order, so an additional message fails a
 * test as surely as a missing one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "level/rules/LevelTextParser.h"
#include "level/rules/LevelValidator.h"

namespace beatfall {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct FaultCase {
    const char* name;
    MusicItem level;
    const char* first;  // both fragments must be in the one problem reported
    const char* second;
};

class LevelFault : public ::testing::TestWithParam<FaultCase> {};

// The list must hold exactly one problem, which is why the rows about other lists carry a valid
// beatList of {1}; without it the empty beatList would be reported as well.
TEST_P(LevelFault, IsReportedInOneSentence) {
    EXPECT_THAT(LevelValidator::problemsOf(GetParam().level),
                ElementsAre(AllOf(HasSubstr(GetParam().first), HasSubstr(GetParam().second))));
}

// Entries are counted from 0 but held notes from 1. {5, 4, 3, 2, 1} steps down four times: the
// first is named and the other 3 are only counted. In {10, 20, 40, 40} the order is fine, yet the
// second pair starts and ends at 40, so its length is zero.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelFault,
    ::testing::Values(
        FaultCase{"NoBeat", {}, "beatList is empty", "cannot be started"},
        FaultCase{
            "BeatsBackwards", {.beatList = {100, 300, 200}}, "beatList is not in ascending order", "entry 2 (200 ms)"},
        FaultCase{"ManyOutOfOrder", {.beatList = {5, 4, 3, 2, 1}}, "entry 1 (4 ms)", "and 3 more"},
        FaultCase{
            "StarterBackwards", {.beatList = {1}, .secondryStarterBeat = {9, 8}}, "secondryStarterBeat", "ascending"},
        FaultCase{
            "UnpairedHeldNote", {.beatList = {1}, .longBeatList = {10, 20, 30}}, "longBeatList has an odd", "30 ms"},
        FaultCase{"SecondHeldNoteOfNoLength",
                  {.beatList = {1}, .doubleLongBeatList = {10, 20, 40, 40}},
                  "doubleLongBeatList held note 2 ends at 40 ms",
                  "start at 40 ms"},
        FaultCase{"HeldNoteOfNoLength", {.beatList = {1}, .longBeatList = {10, 10}}, "held note 1", "not after"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelValidator, AcceptsEqualNeighboursAsDoubleBeats) {
    EXPECT_THAT(LevelValidator::problemsOf({.beatList = {100, 100, 200}, .longBeatList = {300, 400}}), IsEmpty());
}

// One B line feeds two lists, so a backward pair of beats is reported for both base1List and
// beatList. The held note running from 5 s to 4 s also breaks two rules: its list is out of order
// and its end precedes its start.
TEST(LevelValidator, ReportsEveryFaultyListOfAParsedChart) {
    const MusicItem level = LevelTextParser::parse("2\tB\n1\tB\n5\tA\n4\tA\n3\tC\n1\tC");
    EXPECT_THAT(LevelValidator::problemsOf(level),
                ElementsAre(HasSubstr("base1List is not"), HasSubstr("beatList is not"),
                            HasSubstr("changeColorSlowList is not"), HasSubstr("longBeatList is not"),
                            HasSubstr("longBeatList held note 1")));
}

TEST(LevelValidator, PointsAtTheChartLinesOfTheEntriesAtFault) {
    ChartLines lines;
    const MusicItem level = LevelTextParser::parse("0.5\tS\n2\tB\n\n1\tBB\n5\tA\n4\tA\n", lines);
    EXPECT_THAT(LevelValidator::problemsOf(level, lines),
                ElementsAre(HasSubstr("entry 1 (1000 ms, line 4) comes after entry 0 (2000 ms, line 2)"),
                            HasSubstr("entry 1 (1000 ms, line 4) comes after entry 0 (2000 ms, line 2)"),
                            HasSubstr("longBeatList is not"),
                            HasSubstr("held note 1 ends at 4000 ms, line 6, not after its start at 5000 ms, line 5")));
}

TEST(LevelValidator, RefusesALevelForItsListsAndForItsEnd) {
    EXPECT_THAT(LevelValidator::refusalsOf({.beatList = {200, 100}, .endTime = -1}),
                ElementsAre(HasSubstr("beatList is not"), HasSubstr("before it starts")));
    // The end is 540 s past a song of 60 s. The same end passes below when no song length is
    // given.
    EXPECT_THAT(LevelValidator::refusalsOf({.beatList = {100}, .endTime = 600000}, {}, 60.0),
                ElementsAre(HasSubstr("after its song ends")));
    EXPECT_THAT(LevelValidator::refusalsOf({.beatList = {100}, .endTime = 600000}), IsEmpty());
}

}  // namespace
}  // namespace beatfall
