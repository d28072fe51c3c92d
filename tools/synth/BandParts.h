#pragma once

#include <vector>

#include "synth/DrumGroove.h"
#include "synth/MelodyLine.h"
#include "synth/MusicalScale.h"
#include "synth/PieceDesign.h"
#include "synth/Score.h"

namespace beatfall {

// The band of a piece writing its parts into a score, one bar at a time: the comping chords, the pad, the bass
// line, the drums and the tune, each in the piece's style (its comping, groove and band). The arrangers decide
// which chord each bar is on and how loud each section plays.
class BandParts {
public:
    static constexpr int leadChannel = 0;
    static constexpr int variationChannel = 1;
    static constexpr int chordChannel = 2;
    static constexpr int padChannel = 3;
    static constexpr int bassChannel = 4;
    // Where each part's chord tones are placed: the lowest key of a one-octave window.
    static constexpr int chordWindow = 55;
    static constexpr int padWindow = 48;
    static constexpr int bassWindow = 33;

    BandParts(const PieceDesign& design, Score& score);

    const MusicalScale& scale() const { return scale_; }
    int beatsPerBar() const { return design_.beatsPerBar; }
    double barStart(int bar) const { return static_cast<double>(bar) * design_.beatsPerBar; }

    void note(int channel, double beat, double beats, int key, double velocity);
    std::vector<int> chordKeys(int root, int windowLow, bool seventh = false) const;
    void chord(int channel, double beat, double beats, const std::vector<int>& keys, double velocity);

    // One bar of each part on the chord `root` (a scale degree); the bass leads into `nextRoot`.
    void comp(int bar, int root, double dynamics);
    void pad(int bar, int root, double dynamics, double beats);
    void bass(int bar, int root, int nextRoot, double dynamics);
    void drums(int bar, DrumGroove::Intensity intensity, bool fill);
    void crash(int bar);
    // A melody from the first beat of `firstBar`, `shift` scale steps up (negative: down).
    void tune(int channel, const std::vector<MelodyLine::Note>& notes, int firstBar, int shift, double velocity);

    // The tune with a passing note in every third it leaps over on a note of a beat or longer.
    static std::vector<MelodyLine::Note> ornamented(const std::vector<MelodyLine::Note>& notes);
    // The channels of a band: lead, variation lead, chords, bass, drums and (when it has one) the pad.
    static std::vector<ScoreVoice> voicesOf(const Band& band);
    // The key of a pitch class within [low, low + 12).
    static int placeInWindow(int key, int low);

private:
    const PieceDesign& design_;
    Score& score_;
    MusicalScale scale_;
};

}  // namespace beatfall
