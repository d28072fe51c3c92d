#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "level/rules/ChartImportError.h"
#include "level/rules/StepManiaChart.h"

namespace beatfall {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Note = ImportedChart::Note;
using Dialect = StepManiaChart::Dialect;

// Beat 0 comes 0.25 s into the audio; 120 beats a minute (0.5 s a beat) until beat 8, then 60 (1 s); a stop of
// 0.5 s after the notes of beat 4. Measures are four beats, their rows spread evenly over them.
const std::string kSm = R"(// written by hand
#TITLE:Rain;
#SUBTITLE:(Night);
#ARTIST:Somebody;
#MUSIC:rain.ogg;
#OFFSET:-0.250;
#SAMPLESTART:12.5;
#BPMS:0.000=120.000,
8.000=60.000;
#STOPS:4.000=0.500;
#NOTES:
     dance-single:
     :
     Hard:
     9:
     0,0,0,0,0:
1000
0M00
2000
0L00
,
3100
0000
4000
0000
3F00
0000
1100
0000
,
0001
0000
0010
0000
;
#NOTES:
     dance-couple:
     :
     Medium:
     5:
     0,0,0,0,0:
10000000
0000
0000
0000
;
#NOTES:
     dance-double:
     :
     Medium:
     5:
     0,0,0,0,0:
00000001
;
)";

TEST(StepManiaChart, TimesEveryNoteByTheSongsClock) {
    const auto charts = StepManiaChart::read(kSm, Dialect::Sm);
    ASSERT_EQ(charts.size(), 2U);  // the couple chart needs two players
    const ImportedChart& hard = charts[0];
    EXPECT_EQ(hard.title, "Rain (Night)");
    EXPECT_EQ(hard.artist, "Somebody");
    EXPECT_EQ(hard.chartName, "Hard");
    EXPECT_EQ(hard.audioFile, "rain.ogg");
    EXPECT_EQ(hard.previewMs, 12500);
    EXPECT_DOUBLE_EQ(hard.beatMs, 500);
    // beat 0: 0.25 s; the hold from beat 2 (1.25 s) to beat 4 (2.25 s, the stop comes after); the tap of beat 4 at
    // 2.25 s; the roll from beat 5 (0.25 + 2.5 + 0.5 = 3.25 s) to beat 6 (3.75 s); a chord on beat 7 (4.25 s);
    // beat 8 at 4.75 s, beat 10 two slow beats later. The mine, the lift and the fake are left out.
    EXPECT_THAT(hard.notes, ElementsAre(Note{250, std::nullopt, 0}, Note{1250, 2250, 0}, Note{2250, std::nullopt, 1},
                                        Note{3250, 3750, 0}, Note{4250, std::nullopt, 0}, Note{4250, std::nullopt, 1},
                                        Note{4750, std::nullopt, 3}, Note{6750, std::nullopt, 2}));
    EXPECT_EQ(charts[1].chartName, "dance-double Medium");
    EXPECT_THAT(charts[1].notes, ElementsAre(Note{250, std::nullopt, 7}));
}

// Delays of the song; a warp over beats 4 to 6; the second chart has a clock of its own (60 beats a minute).
const std::string kSsc = R"(#VERSION:0.83;
#TITLE:Wind;
#MUSIC:wind.flac;
#OFFSET:0.000;
#BPMS:0.000=120.000;
#DELAYS:2.000=0.250;
#WARPS:4.000=2.000;
#NOTEDATA:;
#STEPSTYPE:pump-single;
#DIFFICULTY:Edit;
#DESCRIPTION:Wild;
#NOTES:
10000
00000
01000
00000
,
00100
00010
00001
00000
;
#NOTEDATA:;
#STEPSTYPE:dance-single;
#DIFFICULTY:Challenge;
#BPMS:0.000=60.000;
#NOTES:
1000
0000
0100
0000
;
#NOTEDATA:;
#STEPSTYPE:dance-routine;
#DIFFICULTY:Hard;
#NOTES:
10000000
;
)";

TEST(StepManiaChart, ReadsSscChartsWithDelaysWarpsAndTheirOwnClock) {
    const auto charts = StepManiaChart::read(kSsc, Dialect::Ssc);
    ASSERT_EQ(charts.size(), 2U);
    EXPECT_EQ(charts[0].chartName, "Wild");
    EXPECT_EQ(charts[0].audioFile, "wind.flac");
    // beat 2 after its delay: 1.25 s; beats 4 and 5 are warped; beat 6: 4 beats of time and the delay, 2.25 s.
    EXPECT_THAT(charts[0].notes,
                ElementsAre(Note{0, std::nullopt, 0}, Note{1250, std::nullopt, 1}, Note{2250, std::nullopt, 4}));
    // Its own clock has no delay: beat 2 at 60 beats a minute is 2 s.
    EXPECT_EQ(charts[1].chartName, "Challenge");
    EXPECT_THAT(charts[1].notes, ElementsAre(Note{0, std::nullopt, 0}, Note{2000, std::nullopt, 1}));
}

TEST(StepManiaChart, AHeadWithoutItsTailIsATapAndAMissingSemicolonEndsAtTheNextTag) {
    const std::string text =
        "#TITLE:T\n#MUSIC:a.ogg\n#BPMS:0=60;\n#NOTES:dance-single::Easy:1:0:\n2000\n1000\n0000\n0000\n;";
    const auto charts = StepManiaChart::read(text, Dialect::Sm);
    ASSERT_EQ(charts.size(), 1U);
    EXPECT_EQ(charts[0].title, "T");
    EXPECT_EQ(charts[0].audioFile, "a.ogg");
    EXPECT_THAT(charts[0].notes, ElementsAre(Note{0, std::nullopt, 0}, Note{1000, std::nullopt, 0}));
}

struct Refusal {
    const char* name;
    std::string text;
    const char* reason;
};

class SmRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(SmRefusal, SaysWhy) {
    try {
        StepManiaChart::read(GetParam().text, Dialect::Sm);
        ADD_FAILURE() << "read";
    } catch (const ChartImportError& error) {
        EXPECT_THAT(error.what(), HasSubstr(GetParam().reason));
    }
}

const std::string kChart = "#NOTES:dance-single::Hard:1:0:\n1000\n;";

INSTANTIATE_TEST_SUITE_P(
    Files, SmRefusal,
    ::testing::Values(Refusal{"NotASong", "just words", "not a StepMania song"},
                      Refusal{"NoMusic", "#BPMS:0=120;" + kChart, "#MUSIC"},
                      Refusal{"NoTempo", "#MUSIC:a.ogg;" + kChart, "no tempo"},
                      Refusal{"NegativeTempo", "#MUSIC:a.ogg;#BPMS:0=-120;" + kChart, "tempo of 0 or less"},
                      Refusal{"BadOffset", "#MUSIC:a.ogg;#OFFSET:soon;#BPMS:0=120;" + kChart, "#OFFSET"},
                      Refusal{"BadPair", "#MUSIC:a.ogg;#BPMS:0=120,x;" + kChart, "beat=value"},
                      Refusal{"ShortNotes", "#MUSIC:a.ogg;#BPMS:0=120;#NOTES:dance-single:Hard:1000;", "fields"},
                      Refusal{"OnlyCouple", "#MUSIC:a.ogg;#BPMS:0=120;#NOTES:dance-couple::Hard:1:0:\n1000\n;",
                              "no chart with notes for one player"},
                      Refusal{"OnlyMines", "#MUSIC:a.ogg;#BPMS:0=120;#NOTES:dance-single::Hard:1:0:\nMM00\n;",
                              "no chart with notes"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace beatfall
