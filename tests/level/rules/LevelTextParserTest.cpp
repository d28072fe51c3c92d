/*
 * Pins down how LevelTextParser turns chart text into a MusicItem. The tests follow the path of a
 * line: its time becomes whole milliseconds, its tag picks the lists that receive the time, and
 * the text around it is split at whichever line ending it uses. The later tests cover faulty
 * input, where parse does not stop but logs the problem and leaves the bad entry out. They read
 * that log through a LogCapture, which has to exist before parse is called.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "level/rules/LevelTextParser.h"
#include "support/LogCapture.h"

namespace beatfall {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Doubles as the result for infinite times of either sign, not just for times that are too small.
constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
constexpr int32_t highest = std::numeric_limits<int32_t>::max();

struct TimeCase {
    const char* seconds;
    int32_t milliseconds;
};

class TimeConversion : public ::testing::TestWithParam<TimeCase> {};

// The result is an optional, so a refused text fails here as well, even where 0 is expected.
TEST_P(TimeConversion, TruncatesTowardZeroAndSaturates) {
    EXPECT_EQ(LevelTextParser::millisecondsFrom(GetParam().seconds), GetParam().milliseconds) << GetParam().seconds;
}

// Digits beyond the millisecond are cut toward zero: 2.9999 gives 2999 and -1.0009 gives -1000. A
// finite product outside 32 bits goes to the limit on its own side, so 3000000 s, which is
// 3000000000 ms, gives the highest value. Infinity does not follow its sign: inf, -inf and 1e400
// all give the lowest value, and a change to the clamping has to keep these two cases apart.
INSTANTIATE_TEST_SUITE_P(Seconds, TimeConversion,
                         ::testing::Values(TimeCase{"12.48", 12480}, TimeCase{"2.0004", 2000}, TimeCase{"2.9999", 2999},
                                           TimeCase{"-0.0009", 0}, TimeCase{"-1.0009", -1000}, TimeCase{"+1.5", 1500},
                                           TimeCase{"1.5 ", 1500}, TimeCase{"0", 0}, TimeCase{"1e1", 10000},
                                           TimeCase{"3000000", highest}, TimeCase{"-3000000", lowest},
                                           TimeCase{"inf", lowest}, TimeCase{"Infinity", lowest},
                                           TimeCase{"-inf", lowest},
                                           // finite, but the product in milliseconds is infinite
                                           TimeCase{"1e308", lowest},
                                           // beyond a double: read as infinity or zero
                                           TimeCase{"1e400", lowest}, TimeCase{"-1e400", lowest}, TimeCase{"1e-400", 0},
                                           TimeCase{"0.0000000000000000001e-390", 0}));

class NotATime : public ::testing::TestWithParam<const char*> {};

// A refusal is nullopt and not 0, so that a bad text stays distinct from a real time of zero. The
// accepted form is narrower than strtod's, which would take nan and 0x10 and would stop quietly at
// the x in 1.5x.
TEST_P(NotATime, IsRefused) { EXPECT_EQ(LevelTextParser::millisecondsFrom(GetParam()), std::nullopt); }

// "1,5" is refused: charts use the point whatever the machine's language.
INSTANTIATE_TEST_SUITE_P(Texts, NotATime,
                         ::testing::Values("", " ", "abc", "1.5x", "1,5", "nan", "0x10", "+-1", "--1", "++1", "1.5.2"));

struct TagCase {
    const char* name;
    const char* text;
    MusicItem expected;
};

class TagOfLine : public ::testing::TestWithParam<TagCase> {};

// Compares the whole MusicItem, so a time that also lands in a list the row does not name makes
// the case fail.
TEST_P(TagOfLine, FillsTheListsOfItsTag) { EXPECT_EQ(LevelTextParser::parse(GetParam().text), GetParam().expected); }

// A BB puts its time once into base1List but twice into beatList, and it counts as double only
// when both letters have the same case. The tag is matched at the end of the trimmed line, so XB
// is a B; BB ends in B too and must be told apart from it. Times keep the order of the file: 5
// then 1 stays {5000, 1000}. A line lacking its time or a known tag adds nothing. The byte order
// mark is a literal of its own because the 1 after it would otherwise extend the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Lines, TagOfLine,
    ::testing::Values(TagCase{"DoubleBeat", "1.5\tBB", {.base1List = {1500}, .beatList = {1500, 1500}}},
                      TagCase{"DoubleBeatLower", "1.5\tbb", {.base1List = {1500}, .beatList = {1500, 1500}}},
                      TagCase{"MixedCaseIsSingle", "1.5\tbB", {.base1List = {1500}, .beatList = {1500}}},
                      TagCase{"OtherMixedCaseIsSingle", "1.5\tBb", {.base1List = {1500}, .beatList = {1500}}},
                      TagCase{"Beat", "1.5\tb", {.base1List = {1500}, .beatList = {1500}}},
                      TagCase{"HeldNoteInFileOrder", "5\tA\n1\ta", {.longBeatList = {5000, 1000}}},
                      TagCase{"DoubleHeldNote", "1\tAA\n2\taa", {.doubleLongBeatList = {1000, 2000}}},
                      TagCase{"MixedCaseHeldNoteIsSingle", "1\taA\n2\tAa", {.longBeatList = {1000, 2000}}},
                      TagCase{"PrimaryStarter", "1\tS\n2\ts", {.primarryStarterBeat = {1000, 2000}}},
                      TagCase{"SecondaryStarter", "1\tSS\n2\tss", {.secondryStarterBeat = {1000, 2000}}},
                      TagCase{"ColourChange", "1\tC\n2\tc", {.changeColorSlowList = {1000, 2000}}},
                      TagCase{"UnknownTag", "1\tX", {}}, TagCase{"OnlyATag", "B", {}},
                      TagCase{"TimeWithoutTag", "1\t", {}},
                      TagCase{"EmptyMiddlePiece", "1.0\t\tB", {.base1List = {1000}, .beatList = {1000}}},
                      TagCase{"TagIsTheLineEnding", "1.0\tXB", {.base1List = {1000}, .beatList = {1000}}},
                      TagCase{"SurroundingWhiteSpace", "  1.0\tB \t", {.base1List = {1000}, .beatList = {1000}}},
                      TagCase{"InfiniteTime", "inf\tB", {.base1List = {lowest}, .beatList = {lowest}}},
                      TagCase{"OverflowingTime", "9999999\tS", {.primarryStarterBeat = {highest}}},
                      TagCase{"ByteOrderMark",
                              "\xEF\xBB\xBF"
                              "1\tB",
                              {.base1List = {1000}, .beatList = {1000}}},
                      TagCase{"EmptyText", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LineEndCase {
    const char* name;
    const char* text;
};

class LineEnds : public ::testing::TestWithParam<LineEndCase> {};

// The same six notes have to come out of each spelling. The BB at 2 s accounts for the repeated
// 2000, and the last line counts even without a line ending after it.
TEST_P(LineEnds, SplitTheSameChart) {
    const MusicItem level = LevelTextParser::parse(GetParam().text);
    EXPECT_THAT(level.beatList, ElementsAre(1000, 2000, 2000));
    EXPECT_THAT(level.longBeatList, ElementsAre(3000, 4500));
    EXPECT_THAT(level.changeColorSlowList, ElementsAre(5000));
}

INSTANTIATE_TEST_SUITE_P(Charts, LineEnds,
                         ::testing::Values(LineEndCase{"LineFeed", "1\tB\n2\tBB\n3\tA\n4.5\tA\n5\tC\n"},
                                           LineEndCase{"CarriageReturnLineFeed",
                                                       "1\tB\r\n2\tBB\r\n3\tA\r\n4.5\tA\r\n5\tC\r\n"},
                                           LineEndCase{"CarriageReturnAlone", "1\tB\r2\tBB\r3\tA\r4.5\tA\r5\tC"},
                                           LineEndCase{"BlankLines", "\n\n1\tB\n\n2\tBB\n3\tA\n  \n4.5\tA\n5\tC"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelTextParser, SplitsAtCarriageReturnOnlyWhenTheTextHasNoLineFeed) {
    // With a line feed present, "1\tB\r2\tB" is one line: its time is the first piece, its tag the ending.
    EXPECT_THAT(LevelTextParser::parse("1\tB\r2\tB\n3\tB").beatList, ElementsAre(1000, 3000));
}

// A line with an unreadable time is dropped whole, and the lines after it are still read. The log
// has to give the line number, counted from 1, and quote the text that was refused.
TEST(LevelTextParser, LogsABadNumberAndGoesOn) {
    testing::LogCapture log;
    const MusicItem level = LevelTextParser::parse("1\tB\n1.5x\tB\nsoon\tC\n2\tC\n3\tB");
    EXPECT_THAT(level.beatList, ElementsAre(1000, 3000));
    EXPECT_THAT(level.changeColorSlowList, ElementsAre(2000));
    EXPECT_TRUE(log.contains("line 2")) << "the faulty line is named";
    EXPECT_TRUE(log.contains("\"1.5x\""));
    EXPECT_TRUE(log.contains("\"soon\""));
}

// Held notes are stored as start and end in turn, so an odd count leaves a start without an end.
// Here 1000 and 2000 make a pair and 3000 is dropped. The single AA at 4000 belongs to the other
// list, so it cannot close the note begun at 3000 and is dropped too.
TEST(LevelTextParser, DropsAnUnpairedLastHeldNoteStartWithAWarning) {
    testing::LogCapture log;
    const MusicItem level = LevelTextParser::parse("1\tA\n2\tA\n3\tA\n4\tAA\n5\tB");
    EXPECT_THAT(level.longBeatList, ElementsAre(1000, 2000));
    EXPECT_THAT(level.doubleLongBeatList, IsEmpty());
    EXPECT_THAT(level.beatList, ElementsAre(5000));
    EXPECT_TRUE(log.containsAtLeast(LogLevel::Warning));
    EXPECT_TRUE(log.contains("3000 ms"));
    EXPECT_TRUE(log.contains("4000 ms"));
}

// Guards against a warning on sound charts: an even count loses nothing and must stay silent.
TEST(LevelTextParser, KeepsCompletePairsWithoutWarning) {
    testing::LogCapture log;
    EXPECT_THAT(LevelTextParser::parse("1\tA\n2\tA").longBeatList, ElementsAre(1000, 2000));
    EXPECT_FALSE(log.containsAtLeast(LogLevel::Warning));
}

}  // namespace
}  // namespace beatfall
