/*
 * Checks how SynthCommandLine::parse turns arguments into SynthOptions. Accepted lines are
 * compared field by field, while refused ones are rows of a table, each of which must raise
 * SynthUsageError with a telling piece of text. The files named here are never created, so parsing
 * must not depend on their existence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "synth/SynthCommandLine.h"

namespace beatfall {
namespace {

// Taking a vector lets a test pass a braced list. The views point at string literals, which
// outlive the call.
SynthOptions parsed(const std::vector<std::string_view>& arguments) { return SynthCommandLine::parse(arguments); }

TEST(SynthCommandLine, ReadsEveryOption) {
    // The value -12 starts with a dash and must still be read as the value of --id, not as an
    // option. The title must come through with its non-ASCII letters intact.
    const auto options =
        parsed({"--level", "charts/song.txt", "--out", "out/song.mp3", "--preview", "out/preview.mp3", "--json",
                "out/song.json", "--title", "آهنگ", "--id", "-12", "--settings", "assets/settings.json"});
    EXPECT_EQ(options.level, "charts/song.txt");
    EXPECT_EQ(options.out, "out/song.mp3");
    EXPECT_EQ(options.preview, "out/preview.mp3");
    EXPECT_EQ(options.json, "out/song.json");
    EXPECT_EQ(options.title, "آهنگ");
    EXPECT_EQ(options.id, -12);
    EXPECT_EQ(options.settings, "assets/settings.json");
    EXPECT_FALSE(options.help);

    // The order is reversed here, since options may come in any order. Those not given stay empty
    // instead of taking a default.
    const auto least = parsed({"--out", "a.mp3", "--level", "tutorial"});
    EXPECT_EQ(least.level, "tutorial");
    EXPECT_FALSE(least.preview || least.json || least.title || least.id || least.settings);
    // Help is accepted alone, although --level and --out are otherwise required.
    EXPECT_TRUE(parsed({"--help"}).help);

    const auto piece = parsed({"--piece", "intro_3", "--soundfont", "gm.sf3", "--out", "intro_3.mp3"});
    EXPECT_EQ(piece.piece, "intro_3");
    EXPECT_EQ(piece.soundfont, "gm.sf3");
    // A piece takes the place of a level, so --level may be left out and its field stays empty.
    EXPECT_TRUE(piece.level.empty());
}

struct BadLine {
    std::vector<std::string_view> arguments;
    // A fragment looked for anywhere in the error text, so the wording around it may change
    // freely.
    std::string complaint;
};

class SynthCommandLineFault : public ::testing::TestWithParam<BadLine> {};

TEST_P(SynthCommandLineFault, IsRefusedNamingTheFault) {
    try {
        parsed(GetParam().arguments);
        // FAIL leaves the test at once when the line is accepted. An exception of another type is
        // not caught below and fails the test as well.
        FAIL() << "accepted";
    } catch (const SynthUsageError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().complaint), std::string::npos) << error.what();
    }
}

// With no arguments at all, the missing --level is the fault reported. An empty value counts as no
// value. "12x" must not be read as 12, and 4294967296 is 2 to the power 32, which would wrap to 0
// in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Faults, SynthCommandLineFault,
    ::testing::Values(BadLine{{}, "--level is missing"}, BadLine{{"--level", "tutorial"}, "--out is missing"},
                      BadLine{{"--out", "a.mp3"}, "--level is missing"},
                      BadLine{{"--level", "tutorial", "--out"}, "--out needs a value"},
                      BadLine{{"--level", "", "--out", "a.mp3"}, "--level needs a value"},
                      BadLine{{"--level", "tutorial", "--out", "a.mp3", "--speed", "2"}, "unknown option --speed"},
                      BadLine{{"tutorial", "--out", "a.mp3"}, "unknown option tutorial"},
                      BadLine{{"--level", "a.txt", "--level", "b.txt", "--out", "a.mp3"}, "--level is given twice"},
                      BadLine{{"--level", "a.txt", "--out", "a.mp3", "--id", "12x"}, "--id needs a 32-bit integer"},
                      BadLine{{"--level", "a.txt", "--out", "a.mp3", "--id", "4294967296"},
                              "--id needs a 32-bit integer"},
                      BadLine{{"--piece", "intro_1", "--out", "a.mp3"}, "--piece needs --soundfont"},
                      BadLine{{"--piece", "intro_1", "--level", "tutorial", "--soundfont", "gm.sf3", "--out", "a.mp3"},
                              "either --level or --piece"},
                      BadLine{{"--piece", "intro_1", "--soundfont", "gm.sf3", "--out", "a.mp3", "--preview", "p.mp3"},
                              "are for a level, not a --piece"},
                      BadLine{{"--piece", "intro_1", "--soundfont", "gm.sf3"}, "--out is missing"}));

}  // namespace
}  // namespace beatfall
