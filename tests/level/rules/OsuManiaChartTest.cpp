/*
 * Checks the import of osu!mania beatmaps into an ImportedChart. One full four-key file covers the
 * song's facts, columns and holds, and a second covers sorting, line endings and a missing
 * preview. A table of files that cannot be imported then checks the reason given in each
 * ChartImportError.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "level/rules/ChartImportError.h"
#include "level/rules/OsuManiaChart.h"

namespace beatfall {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Note = ImportedChart::Note;

// Four keys: x 64, 192, 320 and 448 are columns 0 to 3 (x · 4 / 512, rounded down).
const std::string kHard = R"(osu file format v14

[General]
AudioFilename: song.ogg
PreviewTime: 1500
Mode: 3

[Metadata]
Title:Rain
TitleUnicode:باران
Artist:Somebody
Version:Hard

[Difficulty]
CircleSize:4

[TimingPoints]
1000,500,4,1,0,100,1,0
2000,-100,4,1,0,100,0,0

[HitObjects]
192,192,1000,1,0,0:0:0:0:
64,192,1000,5,0,0:0:0:0:
320,192,1500,128,0,2500:0:0:0:0:
448,192,1750,1,0,0:0:0:0:
)";

TEST(OsuManiaChart, ReadsTimesColumnsHoldsAndTheSongsFacts) {
    // TitleUnicode wins over Title. The beat length comes from the first timing point, 500 ms; the
    // second point's -100 is negative, so it is no beat length. The hold ends at 2500, the part
    // before the first colon of its last field. The two notes at 1000 ms keep their file order,
    // column 1 before column 0.
    const ImportedChart chart = OsuManiaChart::read(kHard);
    EXPECT_EQ(chart.title, "باران");
    EXPECT_EQ(chart.artist, "Somebody");
    EXPECT_EQ(chart.chartName, "Hard");
    EXPECT_EQ(chart.audioFile, "song.ogg");
    EXPECT_EQ(chart.previewMs, 1500);
    EXPECT_DOUBLE_EQ(chart.beatMs, 500);
    // A new combo (type 5) is still a note.
    EXPECT_THAT(chart.notes, ElementsAre(Note{1000, std::nullopt, 1}, Note{1000, std::nullopt, 0}, Note{1500, 2500, 2},
                                         Note{1750, std::nullopt, 3}));
}

TEST(OsuManiaChart, SortsObjectsByTimeAndReadsCrLfAndAByteOrderMark) {
    // The objects stand in the file as 900 then 300. With seven keys, x 511 gives 511 · 7 / 512 =
    // 6.98, which is column 6, the last one. The byte order mark precedes the header line and must
    // not hide it.
    std::string text =
        "\xEF\xBB\xBF"
        "osu file format v14\r\n[General]\r\nAudioFilename: a.mp3\r\nMode: 3\r\n"
        "[Difficulty]\r\nCircleSize:7\r\n[HitObjects]\r\n511,192,900,1,0\r\n0,192,300,1,0\r\n";
    const ImportedChart chart = OsuManiaChart::read(text);
    EXPECT_THAT(chart.notes, ElementsAre(Note{300, std::nullopt, 0}, Note{900, std::nullopt, 6}));
    // No PreviewTime leaves the preview unset, which stays distinct from a preview at 0 ms.
    EXPECT_EQ(chart.previewMs, std::nullopt);
}

struct Refusal {
    const char* name;
    std::string text;
    const char* reason;
};

class OsuRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(OsuRefusal, SaysWhy) {
    try {
        OsuManiaChart::read(GetParam().text);
        ADD_FAILURE() << "read";
    } catch (const ChartImportError& error) {
        EXPECT_THAT(error.what(), HasSubstr(GetParam().reason));
    }
}

// Ends inside [General], so a row can add its Mode line directly. Without one the file counts as
// mode 0, which the Standard row relies on.
const std::string kHead = "osu file format v14\n[General]\nAudioFilename: a.mp3\n";

// Some rows have more than one fault and so fix which is reported first: Taiko also lacks a key
// count but is refused for its mode, and NoAudio also lacks hit objects but is refused for its
// audio.
INSTANTIATE_TEST_SUITE_P(
    Files, OsuRefusal,
    ::testing::Values(
        Refusal{"NotABeatmap", "[General]\nMode: 3\n", "not an osu! beatmap"},
        Refusal{"Standard", kHead + "[Difficulty]\nCircleSize:4\n[HitObjects]\n1,1,1,1,0\n", "osu!standard (mode 0)"},
        Refusal{"Taiko", kHead + "Mode: 1\n[HitObjects]\n1,1,1,1,0\n", "osu!taiko (mode 1)"},
        Refusal{"NoKeys", kHead + "Mode: 3\n[HitObjects]\n1,1,1,1,0\n", "key count"},
        Refusal{"NoAudio", "osu file format v14\n[General]\nMode: 3\n[Difficulty]\nCircleSize:4\n", "no audio"},
        Refusal{"NoObjects", kHead + "Mode: 3\n[Difficulty]\nCircleSize:4\n[HitObjects]\n", "no hit objects"},
        Refusal{"HoldWithoutEnd", kHead + "Mode: 3\n[Difficulty]\nCircleSize:4\n[HitObjects]\n1,1,100,128,0\n",
                "hit object 1"},
        Refusal{"BadTime", kHead + "Mode: 3\n[Difficulty]\nCircleSize:4\n[HitObjects]\n1,1,soon,1,0\n", "not a number"},
        Refusal{"Slider", kHead + "Mode: 3\n[Difficulty]\nCircleSize:4\n[HitObjects]\n1,1,100,2,0,B|2:2,1,10\n",
                "slider"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace beatfall
