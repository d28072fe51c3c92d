/*
 * Checks which level ends LevelLength refuses and with what words. A table of levels, some paired
 * with a song length, goes through problemOf, and a row expects either no problem or two fragments
 * of the message. Two plain tests then follow a chart from text through the parser to its refusal,
 * and check how lengths are worded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "level/rules/LevelLength.h"
#include "level/rules/LevelTextParser.h"

namespace beatfall {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

struct EndCase {
    const char* name;
    MusicItem level;
    // Seconds, while the level's own times are milliseconds; nullopt picks the overload that
    // judges the level without a song.
    std::optional<double> songSeconds;
    const char* first;  // empty: the end can be played
    const char* second;
};

class LevelEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(LevelEnd, IsRefusedWithItsReasonOrAccepted) {
    const EndCase& wanted = GetParam();
    const auto problem = wanted.songSeconds ? LevelLength::problemOf(wanted.level, *wanted.songSeconds)
                                            : LevelLength::problemOf(wanted.level);
    // The message after << is evaluated only when the comparison fails, which means problem holds
    // a value, so dereferencing it there is sound.
    if (*wanted.first == '\0') {
        EXPECT_EQ(problem, std::nullopt) << *problem;
        return;
    }
    ASSERT_TRUE(problem.has_value());
    EXPECT_THAT(*problem, AllOf(HasSubstr(wanted.first), HasSubstr(wanted.second)));
}

// The largest endTime an int32 can hold: 2147483647 ms is a little over 596 h.
constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();

// Limits come in pairs around the edge: 3600000 ms passes and 3600001 is refused; a first beat at
// 2000 ms passes with a 2.0 s song and 2001 is refused. An end may run past its song by some
// margin: 90 s against 30 s passes, 600 s against 180 s is refused as 7 min over. Where both the
// hour limit and the song are broken, the hour limit is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelEnd,
    ::testing::Values(
        EndCase{"Ordinary", {.beatList = {1000}, .endTime = 78000}, std::nullopt, "", ""},
        EndCase{"AnHourExactly", {.beatList = {1000}, .endTime = 3600000}, std::nullopt, "", ""},
        // The validator says a level without beats cannot start; its end is not judged twice.
        EndCase{"NoBeat", {.endTime = -5}, std::nullopt, "", ""},
        EndCase{"NoEndTime", {.beatList = {1000}}, std::nullopt, "endTime is 0 ms", "cannot be started"},
        EndCase{"NegativeEnd", {.beatList = {-5000}, .endTime = -3000}, std::nullopt, "-3000 ms", "before it starts"},
        EndCase{"EndBeforeTheFirstBeat",
                {.beatList = {5000}, .endTime = 4000},
                std::nullopt,
                "first beat at 5000",
                "before any note falls"},
        EndCase{"JustPastAnHour",
                {.beatList = {1000}, .endTime = 3600001},
                std::nullopt,
                "longest allowed is 1 h",
                "milliseconds where seconds belong"},
        EndCase{"NearTheLimit", {.beatList = {1000}, .endTime = highest}, std::nullopt, "2147483647 ms", "596 h"},
        EndCase{"AMinutePastItsSong", {.beatList = {1000}, .endTime = 90000}, 30.0, "", ""},
        EndCase{
            "FarPastItsSong", {.beatList = {1000}, .endTime = 600000}, 180.0, "7 min 0 s after its song", "3 min 0 s"},
        EndCase{"ForeverWithASong", {.beatList = {1000}, .endTime = highest}, 180.0, "longest allowed", "1 h"},
        // A 0.04 s song ends before any note falls: its steps would be rewarded with nothing played.
        EndCase{"NoBeatInsideItsSong",
                {.beatList = {1000, 1500}, .endTime = 4000},
                0.04,
                "first beat at 1000 ms comes after its song ends at 40 ms",
                "no note would be played"},
        EndCase{"FirstBeatJustPastItsSong", {.beatList = {2001}, .endTime = 4000}, 2.0, "2001 ms", "no note"},
        EndCase{"FirstBeatAtItsSongsEnd", {.beatList = {2000, 5000}, .endTime = 6000}, 2.0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A chart written in milliseconds: every time is read as seconds, so its end is a thousand times too late.
TEST(LevelLength, RefusesAChartWrittenInMilliseconds) {
    // The last beat, 150000, is read as seconds and becomes 150000000 ms, which is 41 h 40 min.
    MusicItem level = LevelTextParser::parse("1000\tB\n2000\tB\n150000\tB\n");
    level.endTime = *LevelTextParser::endTimeFor(level);
    const auto problem = LevelLength::problemOf(level);
    ASSERT_TRUE(problem.has_value());
    EXPECT_THAT(*problem, HasSubstr("41 h 40 min"));
}

TEST(LevelLength, DescribesLengthsAsAnAuthorReadsThem) {
    // Units shrink in detail as lengths grow: 250000000 ms is 69 h 26 min 40 s, and the seconds
    // are dropped, not rounded up to 27 min.
    EXPECT_EQ(LevelLength::describe(12500), "12.5 s");
    EXPECT_EQ(LevelLength::describe(250000), "4 min 10 s");
    EXPECT_EQ(LevelLength::describe(250000000), "69 h 26 min");
}

}  // namespace
}  // namespace beatfall
