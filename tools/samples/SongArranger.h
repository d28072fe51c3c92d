#pragma once

#include <string>
#include <vector>

#include "samples/SampleSong.h"
#include "synth/Score.h"

namespace beatfall {

// Turns a sample song's sketch into a whole song in sections:
//   intro   four bars of the band on the verse's chords, the drums keeping time (the count-in plays over it);
//   verse   the phrase, then its answer, over two passes of the verse's progression;
//   chorus  the chorus tune over its own progression, fuller drums, a second instrument a third below;
//   bridge  a quieter turn: long notes of a second instrument over the bridge's chords;
//   outro   the closing chord, then the tonic held into the fading tail.
// The form is the longest of intro, verse, chorus, (verse, chorus,) bridge, chorus, outro that lasts at most two
// minutes at the song's tempo.
class SongArranger {
public:
    enum class Part { Intro, Verse, Chorus, Bridge, Outro };
    struct Section {
        Part part = Part::Intro;
        int firstBar = 0;
        int bars = 0;
        // The channel that carries the tune there: what the chart follows.
        int tuneChannel = 0;
    };
    struct Song {
        Score score;
        std::vector<Section> form;
    };

    static constexpr int introBars = 4;
    static constexpr int passBars = 4;
    static constexpr double longestSeconds = 118;

    // Throws SynthError for a sketch that cannot be played (a tune that does not span its progression).
    static Song arrange(const SampleSong& song);
    static std::vector<Section> formOf(const SampleSong& song);
    static std::string nameOf(Part part);
};

}  // namespace beatfall
