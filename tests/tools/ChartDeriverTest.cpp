#include "samples/ChartDeriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "level/rules/Difficulty.h"
#include "samples/ChartCensus.h"
#include "samples/SampleSongs.h"
#include "samples/SongArranger.h"

namespace beatfall {
namespace {

using Part = SongArranger::Part;

struct Derived {
    const SampleSong* song;
    SongArranger::Song arranged;
    MusicItem level;
};

const std::vector<Derived>& derivedSongs() {
    static const std::vector<Derived> songs = [] {
        std::vector<Derived> list;
        for (const SampleSong& song : SampleSongs::all()) {
            SongArranger::Song arranged = SongArranger::arrange(song);
            MusicItem level = ChartDeriver::derive(song, arranged);
            list.push_back({&song, std::move(arranged), std::move(level)});
        }
        return list;
    }();
    return songs;
}

int programOf(const Score& score, int channel) {
    for (const ScoreVoice& voice : score.voices) {
        if (voice.channel == channel) return voice.program;
    }
    return -1;
}

// Every circle starts on a note of the song's own score to the millisecond, and a held note is a note of a
// sustaining instrument, from its strike to its release: the player hears each circle and never holds a silence.
TEST(ChartDeriver, EveryCircleIsANoteOfTheScoreAndEveryHoldANoteThatSoundsThroughIt) {
    for (const Derived& derived : derivedSongs()) {
        SCOPED_TRACE(derived.song->design.name);
        const Score& score = derived.arranged.score;
        std::set<std::int32_t> starts;
        std::set<std::pair<std::int32_t, std::int32_t>> sustained;
        for (const ScoreNote& note : score.notes) {
            const std::int32_t start = ChartDeriver::millisecondsAt(score, note.beat);
            starts.insert(start);
            if (note.channel != Score::drumChannel && ChartDeriver::sustains(programOf(score, note.channel))) {
                sustained.insert({start, ChartDeriver::millisecondsAt(score, note.beat + note.beats)});
            }
        }
        for (const auto beat : derived.level.beatList) EXPECT_TRUE(starts.contains(beat)) << "a tap at " << beat << " ms";
        std::size_t holds = 0;
        for (const auto* list : {&derived.level.longBeatList, &derived.level.doubleLongBeatList}) {
            for (std::size_t i = 0; i + 1 < list->size(); i += 2, ++holds) {
                EXPECT_TRUE(sustained.contains({(*list)[i], (*list)[i + 1]})) << "a held note at " << (*list)[i] << " ms";
            }
        }
        EXPECT_GT(holds, 0U);
        ASSERT_FALSE(derived.level.primarryStarterBeat.empty());
        EXPECT_LT(derived.level.primarryStarterBeat.back(), derived.level.beatList.front());
        EXPECT_LE(derived.level.endTime, static_cast<std::int32_t>(score.seconds() * 1000));
    }
}

TEST(ChartDeriver, SustainingInstrumentsAreTheOnesThatSoundWhileHeld) {
    struct Case {
        int program;
        bool sustains;
    };
    // Pianos, mallets, plucked and struck strings die away; organs, bowed strings, winds, leads and pads do not.
    for (const Case c : {Case{0, false}, {4, false}, {8, false}, {11, false}, {12, false}, {15, false}, {16, true},
                         {21, true}, {24, false}, {33, false}, {40, true}, {45, false}, {46, false}, {48, true},
                         {56, true}, {65, true}, {73, true}, {80, true}, {89, true}, {104, false}, {-1, false}}) {
        EXPECT_EQ(ChartDeriver::sustains(c.program), c.sustains) << "program " << c.program;
    }
}

// The form is charted: every section's first beat has a circle (after a hold that ends as its note is let go just
// before it), and every chorus asks for more circles a bar than the verse before it.
TEST(ChartDeriver, ChartsEverySectionsDownbeatAndChorusesDenserThanVerses) {
    for (const Derived& derived : derivedSongs()) {
        SCOPED_TRACE(derived.song->design.name);
        const Score& score = derived.arranged.score;
        const MusicItem& level = derived.level;
        std::vector<std::int32_t> starts = level.beatList;
        for (const auto* list : {&level.longBeatList, &level.doubleLongBeatList}) {
            for (std::size_t i = 0; i < list->size(); i += 2) starts.push_back((*list)[i]);
        }
        const auto msAt = [&](int bar) { return ChartDeriver::millisecondsAt(score, bar * score.beatsPerBar); };
        const auto perBar = [&](const SongArranger::Section& section) {
            const auto from = msAt(section.firstBar);
            const auto to = msAt(section.firstBar + section.bars);
            const auto count = std::count_if(starts.begin(), starts.end(), [&](auto at) { return at >= from && at < to; });
            return static_cast<double>(count) / section.bars;
        };
        const SongArranger::Section* verse = nullptr;
        for (const auto& section : derived.arranged.form) {
            if (section.part == Part::Intro) continue;
            EXPECT_NE(std::find(starts.begin(), starts.end(), msAt(section.firstBar)), starts.end())
                << SongArranger::nameOf(section.part) << " at bar " << section.firstBar;
            if (section.part == Part::Verse) verse = &section;
            if (section.part == Part::Chorus && verse != nullptr) {
                EXPECT_GT(perBar(section), perBar(*verse)) << "the chorus at bar " << section.firstBar;
            }
        }
    }
}

TEST(ChartDeriver, KeepsEachSectionsGapShortStreamsAndDoublesOnlyWhereItsDensityHasThem) {
    for (const Derived& derived : derivedSongs()) {
        SCOPED_TRACE(derived.song->design.name);
        const Score& score = derived.arranged.score;
        const auto& beats = derived.level.beatList;
        std::size_t doubles = 0;
        std::size_t stream = 1;
        for (std::size_t i = 1; i < beats.size(); ++i) {
            if (beats[i] == beats[i - 1]) {
                ++doubles;
                continue;
            }
            const bool close = beats[i] - beats[i - 1] < ChartDeriver::streamGapBeats * score.beatSeconds() * 1000;
            stream = close ? stream + 1 : 1;
            EXPECT_LE(stream, ChartDeriver::longestStream) << "a stream runs on to " << beats[i] << " ms";
            // Across a section's border the closer gap of the two sections holds.
            const auto gapAt = [&](std::int32_t moment) {
                const double beat = moment / 1000.0 / score.beatSeconds();
                Part part = Part::Intro;
                for (const auto& section : derived.arranged.form) {
                    if (beat >= section.firstBar * score.beatsPerBar - 1e-6) part = section.part;
                }
                const auto rule = ChartDeriver::ruleOf(derived.song->density, part);
                return std::max<double>(rule.gapMs, rule.gapBeats * score.beatSeconds() * 1000);
            };
            const double gap = std::min(gapAt(beats[i - 1]), gapAt(beats[i]));
            EXPECT_GE(beats[i] - beats[i - 1], gap - 1) << "after " << beats[i - 1] << " ms";
        }
        if (derived.song->density == ChartDensity::Light) {
            EXPECT_EQ(doubles, 0U);
            EXPECT_TRUE(derived.level.doubleLongBeatList.empty());
        } else {
            EXPECT_GT(doubles, 0U) << "accents and chord hits are double beats";
        }
    }
}

// Twelve songs, twelve charts: no two share their rhythm (the moments counted in beats of their own tempo), and
// together they run from light to dense: the dense songs ask 3 to 4 circles a second at step 1 on easy, twice that
// on hard, the light ones about one.
TEST(ChartDeriver, GivesEverySongItsOwnChartFromLightToDense) {
    std::set<std::vector<long>> rhythms;
    for (const Derived& derived : derivedSongs()) {
        SCOPED_TRACE(derived.song->design.name);
        std::vector<long> rhythm;
        for (const auto beat : derived.level.beatList) {
            rhythm.push_back(std::lround(beat / 1000.0 / derived.arranged.score.beatSeconds() * 12));
        }
        EXPECT_TRUE(rhythms.insert(rhythm).second) << "shares its chart with another song";
        const double seconds = derived.arranged.score.seconds();
        const double easy = ChartCensus::circlesPerSecond(derived.level, Difficulty::easy(), seconds);
        const double hard = ChartCensus::circlesPerSecond(derived.level, Difficulty::hard(), seconds);
        switch (derived.song->density) {
            case ChartDensity::Dense:
                EXPECT_GE(easy, 3.0);
                EXPECT_LE(easy, 4.0);
                break;
            case ChartDensity::Medium:
                EXPECT_GT(easy, 1.0);
                EXPECT_LT(easy, 3.0);
                break;
            case ChartDensity::Light: EXPECT_LE(easy, 1.0); break;
        }
        EXPECT_GT(hard, 1.7 * easy);
    }
}

TEST(ChartCensus, CountsTheCirclesEachDifficultyDrops) {
    MusicItem level;
    level.beatList = {1000, 2000, 2000, 3000};  // a tap, a double beat, a tap
    level.longBeatList = {4000, 5000};
    level.doubleLongBeatList = {6000, 7000};
    level.endTime = 9000;
    EXPECT_EQ(ChartCensus::circlesOn(level, Difficulty::easy()), 1 + 2 + 1 + 1 + 2);
    EXPECT_EQ(ChartCensus::circlesOn(level, Difficulty::medium()), 7);
    // On hard every beat entry falls as a pair, the double beat's two entries as two pairs.
    EXPECT_EQ(ChartCensus::circlesOn(level, Difficulty::hard()), 2 * 4 + 1 + 2);
    EXPECT_DOUBLE_EQ(ChartCensus::circlesPerSecond(level, Difficulty::easy(), 3.5), 2.0);
}

}  // namespace
}  // namespace beatfall
