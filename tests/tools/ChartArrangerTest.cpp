#include "synth/ChartArranger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "SignalProbe.h"
#include "synth/DrumGroove.h"
#include "synth/FluidRenderer.h"

namespace beatfall {
namespace {

using testing::SignalProbe;

MusicItem smallChart() {
    MusicItem level;
    level.primarryStarterBeat = {300, 800};
    level.beatList = {1000, 1500, 2000, 2000, 3200, 3700, 4200, 4700};  // a double beat at 2000, a rest before 3200
    level.longBeatList = {5000, 6500};
    level.doubleLongBeatList = {7000, 7800};
    level.endTime = 8500;
    return level;
}

bool hasNote(const Score& score, int channel, double at, double length = -1) {
    return std::any_of(score.notes.begin(), score.notes.end(), [&](const ScoreNote& note) {
        return note.channel == channel && std::abs(note.beat - at) < 1e-9 && (length < 0 || std::abs(note.beats - length) < 1e-9);
    });
}

// Each moment of the chart is a strike of the band at exactly that moment: piano and kick on a tap, two piano
// notes on a double beat, strings from a hold's start to its end, woodblocks on the count-in; the score lasts the
// song's length.
TEST(ChartArranger, WritesTheBandOnTheChartsMoments) {
    const MusicItem level = smallChart();
    const Score score = ChartArranger::scoreOf(level, 10500);
    EXPECT_DOUBLE_EQ(score.seconds(), 10.5);
    for (const auto moment : level.beatList) {
        EXPECT_TRUE(hasNote(score, ChartArranger::pianoChannel, moment / 1000.0)) << moment;
        EXPECT_TRUE(hasNote(score, Score::drumChannel, moment / 1000.0)) << moment;
    }
    const auto pianoAt = [&](double at) {
        return std::count_if(score.notes.begin(), score.notes.end(), [&](const ScoreNote& note) {
            return note.channel == ChartArranger::pianoChannel && std::abs(note.beat - at) < 1e-9;
        });
    };
    EXPECT_EQ(pianoAt(1.0), 1);
    EXPECT_EQ(pianoAt(2.0), 2) << "a double beat";
    EXPECT_TRUE(hasNote(score, ChartArranger::stringsChannel, 5.0, 1.5));
    EXPECT_EQ(std::count_if(score.notes.begin(), score.notes.end(),
                            [](const ScoreNote& note) {
                                return note.channel == ChartArranger::stringsChannel && note.beat == 7.0 &&
                                       std::abs(note.beats - 0.8) < 1e-9;
                            }),
              2)
        << "a double hold sounds two strings";
    EXPECT_TRUE(hasNote(score, Score::drumChannel, 0.3));
    EXPECT_TRUE(hasNote(score, Score::drumChannel, 0.8));
    // Nothing sounds before the song or past its music.
    for (const ScoreNote& note : score.notes) {
        EXPECT_GE(note.beat, 0);
        EXPECT_LE(note.beat + note.beats, score.lengthBeats + 1e-9);
    }
    // The chord moves every four taps and at every hold.
    std::set<double> bassStarts;
    for (const ScoreNote& note : score.notes) {
        if (note.channel == ChartArranger::bassChannel) bassStarts.insert(note.beat);
    }
    EXPECT_EQ(bassStarts, (std::set<double>{1.0, 3.7, 5.0, 7.0}));
}

// Played on the soundfont, every strike is heard at its moment, and a hold keeps sounding to its end.
TEST(ChartArranger, SoundsOnTheSoundfontWhereTheChartSays) {
    const MusicItem level = smallChart();
    FluidRenderer renderer(BEATFALL_SOUNDFONT);
    const StereoBuffer audio = renderer.render(ChartArranger::scoreOf(level, 10500));
    const SignalProbe signal(audio.samples(), audio.sampleRate());
    for (const auto moment : {1000, 1500, 2000, 3200, 4700, 5000, 7000}) {
        const auto onset = signal.onsetNear(moment);
        ASSERT_TRUE(onset.has_value()) << "no strike at " << moment << " ms";
        // The synthesiser starts a note at its next 64-frame block (up to 1.5 ms) and the instruments' attacks rise
        // over a few more; the band's chord starting with the first tap spreads that strike a little further.
        EXPECT_NEAR(*onset, moment, 6.0) << moment;
    }
    const Score score = ChartArranger::scoreOf(level, 10500);
    const auto strings = std::find_if(score.notes.begin(), score.notes.end(), [](const ScoreNote& note) {
        return note.channel == ChartArranger::stringsChannel && note.beat == 5.0;
    });
    ASSERT_NE(strings, score.notes.end());
    const double pitch = 440.0 * std::pow(2.0, (strings->key - 69) / 12.0);
    EXPECT_GT(signal.strengthOf(pitch, 6000, 6400), 2 * signal.strengthOf(pitch, 6750, 6950))
        << "the hold from 5000 to 6500 ms sounds to its end, and stops there";
}

}  // namespace
}  // namespace beatfall
