#pragma once

#include <array>
#include <vector>

namespace beatfall {

// The seven-note scales the menu pieces are written in.
enum class Mode { Major, Minor, HarmonicMinor, Dorian, Mixolydian };

// A key: its tonic and mode. Turns scale degrees (0 = the tonic, 7 = the tonic an octave up, -1 the step below
// it) into MIDI keys, and builds the chords on the degrees of the scale.
class MusicalScale {
public:
    MusicalScale(int tonicKey, Mode mode);

    int tonicKey() const { return tonic_; }
    Mode mode() const { return mode_; }
    // The MIDI key of a degree, raised or lowered by `alteration` semitones.
    int keyOf(int degree, int alteration = 0) const;
    // The pitch class (0 = C … 11 = B) of a degree.
    int pitchClassOf(int degree) const;
    bool contains(int key) const;

    // The degrees of the triad (or, with `seventh`, the seventh chord) on a degree: root, third, fifth (, seventh).
    static std::vector<int> chordDegrees(int root, bool seventh = false);

private:
    static const std::array<int, 7>& stepsOf(Mode mode);

    int tonic_;
    Mode mode_;
};

}  // namespace beatfall
