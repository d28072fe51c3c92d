#pragma once

#include <string>
#include <vector>

#include "synth/BandParts.h"
#include "synth/PieceDesign.h"
#include "synth/Score.h"

namespace beatfall {

// Turns a piece's sketch into the whole piece, in four sections:
//   intro      two bars of the band on the last two chords of the progression, the drums keeping time;
//   theme      the phrase, then its answer, each over one pass of the progression, the full groove;
//   variation  one pass with the tune ornamented by a second instrument over the lead's line a third below,
//              and hand percussion;
//   cadence    the closing chord with the tune stepping down to the tonic, then the tonic held into the tail.
// A drum fill leads into each new section and a crash marks its first beat.
class Arranger {
public:
    static constexpr int leadChannel = BandParts::leadChannel;
    static constexpr int variationChannel = BandParts::variationChannel;
    static constexpr int chordChannel = BandParts::chordChannel;
    static constexpr int padChannel = BandParts::padChannel;
    static constexpr int bassChannel = BandParts::bassChannel;
    static constexpr int introBars = 2;
    static constexpr int cadenceBars = 2;

    struct Section {
        std::string name;
        int firstBar = 0;
        int bars = 0;
    };

    // Throws SynthError for a sketch that cannot be played: no progression, a tune whose bars do not fill the metre
    // or do not span the progression, a tempo or metre out of range.
    static Score arrange(const PieceDesign& design);
    static std::vector<Section> formOf(const PieceDesign& design);
    // The chord root (a scale degree) the cadence closes from: the dominant where the mode has a major one.
    static int cadenceRootOf(Mode mode);
};

}  // namespace beatfall
