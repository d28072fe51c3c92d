#include "samples/ChartDeriver.h"

#include <gtest/gtest.h>

#include <set>

#include "samples/SampleSongs.h"
#include "samples/SongArranger.h"
#include "synth/BandParts.h"

namespace beatfall {
namespace {

// Every moment of a sample chart is a moment of the song's own score: a tap is a note of the tune (or, in a dense
// chart, a kick or snare), a held note starts and ends with a note of the tune, to the millisecond.
TEST(ChartDeriver, EveryMomentIsANoteOfTheScore) {
    for (const SampleSong& song : SampleSongs::all()) {
        SCOPED_TRACE(song.design.name);
        const SongArranger::Song arranged = SongArranger::arrange(song);
        const MusicItem level = ChartDeriver::derive(song, arranged);
        std::set<std::int32_t> tuneStarts;
        std::set<std::int32_t> drumStarts;
        std::set<std::pair<std::int32_t, std::int32_t>> tuneNotes;
        for (const ScoreNote& note : arranged.score.notes) {
            const std::int32_t start = ChartDeriver::millisecondsAt(arranged.score, note.beat);
            if (note.channel == Score::drumChannel) {
                drumStarts.insert(start);
            } else if (note.channel == BandParts::leadChannel || note.channel == BandParts::variationChannel) {
                tuneStarts.insert(start);
                tuneNotes.insert({start, ChartDeriver::millisecondsAt(arranged.score, note.beat + note.beats)});
            }
        }
        for (const auto beat : level.beatList) {
            const bool drums = song.density == ChartDensity::Dense && drumStarts.contains(beat);
            EXPECT_TRUE(tuneStarts.contains(beat) || drums) << "a tap at " << beat << " ms";
        }
        for (const auto* holds : {&level.longBeatList, &level.doubleLongBeatList}) {
            for (std::size_t i = 0; i + 1 < holds->size(); i += 2) {
                EXPECT_TRUE(tuneNotes.contains({(*holds)[i], (*holds)[i + 1]})) << "a held note at " << (*holds)[i] << " ms";
            }
        }
        // The count-in is over before the first circle reaches the buttons.
        ASSERT_FALSE(level.primarryStarterBeat.empty());
        EXPECT_LT(level.primarryStarterBeat.back(), level.beatList.front());
        EXPECT_LE(level.endTime, static_cast<std::int32_t>(arranged.score.seconds() * 1000));
    }
}

TEST(ChartDeriver, DenserChartsKeepTheirCirclesApartByTheirGap) {
    for (const SampleSong& song : SampleSongs::all()) {
        SCOPED_TRACE(song.design.name);
        const auto arranged = SongArranger::arrange(song);
        const MusicItem level = ChartDeriver::derive(song, arranged);
        const auto density = ChartDeriver::densityOf(song.density);
        const double gap = std::max<double>(density.gapMs, density.gapBeats * arranged.score.beatSeconds() * 1000);
        for (std::size_t i = 1; i < level.beatList.size(); ++i) {
            const auto step = level.beatList[i] - level.beatList[i - 1];
            if (step == 0) {
                EXPECT_TRUE(density.doubles) << "a double beat at " << level.beatList[i] << " ms";
                continue;
            }
            EXPECT_GE(step, gap - 1) << "after " << level.beatList[i - 1] << " ms";
        }
        if (song.density == ChartDensity::Light) {
            EXPECT_TRUE(level.doubleLongBeatList.empty());
        }
    }
}

}  // namespace
}  // namespace beatfall
