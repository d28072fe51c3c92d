#include <gtest/gtest.h>

#include <string>

#include "level/rules/LevelTextParser.h"
#include "level/rules/TextChartLine.h"

namespace beatfall {
namespace {

// Lines written as the text form says: none is refused, and the game's reader takes each (a tag adds at least one
// entry), so a chart that passes never has a line the game passes over.
class WellWrittenLine : public ::testing::TestWithParam<const char*> {};

TEST_P(WellWrittenLine, IsNotRefusedAndAddsItsEntry) {
    const std::string line = GetParam();
    EXPECT_EQ(TextChartLine::faultOf(line), std::nullopt) << *TextChartLine::faultOf(line);
    ChartLines lines;
    // Twice, so that a held note's line has its end.
    const MusicItem level = LevelTextParser::parse(line + "\n" + line, lines);
    std::size_t entries = 0;
    for (const auto& [name, list] : MusicItem::momentLists()) entries += (level.*list).size();
    EXPECT_GE(entries, 2U);
    EXPECT_TRUE(lines.faults.empty());
}

INSTANTIATE_TEST_SUITE_P(Lines, WellWrittenLine,
                         ::testing::Values("12.48\tB", "1.0\t\tB", "1.0\tBB", "0\tbb", "3\tA", "3.5\taa", ".5\tS",
                                           "2.\tSS", "1e1\tC", "+1.5\tc", "  7.25\tB  \r", "1.0 \tB", "1.0\t B"));

// Everything else is told, with what is wrong.
struct BadLine {
    const char* line;
    const char* says;
};

class BadlyWrittenLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadlyWrittenLine, IsRefusedWithItsReason) {
    const auto fault = TextChartLine::faultOf(GetParam().line);
    ASSERT_TRUE(fault.has_value()) << GetParam().line;
    EXPECT_NE(fault->find(GetParam().says), std::string::npos) << *fault;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadlyWrittenLine,
    ::testing::Values(BadLine{"1.0 B", "separated by a space, not a tab"}, BadLine{"1.0  BB", "by a space"},
                      BadLine{"1.0\tX", "unknown tag \"X\""}, BadLine{"1.0\tBBB", "unknown tag"},
                      BadLine{"1.0\tbB", "mixes upper and lower case"}, BadLine{"1.0\tAa", "mixes"},
                      BadLine{"1.0\tB\tA", "a third column \"A\" after the tag \"B\""},
                      BadLine{"1.0\tB ; drop", "text after the tag \"B\""}, BadLine{"1.0", "a time without a tag"},
                      BadLine{"B", "a tag without its time"}, BadLine{"-1\tB", "the time -1 is negative"},
                      BadLine{"-0\tB", "negative"}, BadLine{"inf\tB", "not a number of seconds: \"inf\""},
                      BadLine{"nan\tB", "not a number"}, BadLine{"0x10\tB", "not a number"},
                      BadLine{"1,5\tB", "not a number"}, BadLine{"1e\tB", "not a number"},
                      BadLine{"\t\tB", "a tag without its time"}, BadLine{"// verse", "not a chart line"}));

TEST(TextChartLine, BlankLinesAreFine) {
    for (const char* line : {"", "   ", "\t", "\r"}) EXPECT_EQ(TextChartLine::faultOf(line), std::nullopt);
}

}  // namespace
}  // namespace beatfall
