/*
 * Converts scale degrees to MIDI keys by splitting a degree into whole octaves and a step within
 * the mode's table of semitone offsets. Pitch classes and scale membership are both derived from
 * that conversion.
 */
#include "synth/MusicalScale.h"

namespace beatfall {
namespace {

constexpr int octave = 12;

// Rounds towards minus infinity, where plain integer division rounds towards zero: -1 / 7 gives -1
// here, so the step left over in keyOf() stays between 0 and 6.
int floorDivide(int value, int divisor) { return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor); }

}  // namespace

MusicalScale::MusicalScale(int tonicKey, Mode mode) : tonic_(tonicKey), mode_(mode) {}

const std::array<int, 7>& MusicalScale::stepsOf(Mode mode) {
    static const std::array<int, 7> major{0, 2, 4, 5, 7, 9, 11};
    static const std::array<int, 7> minor{0, 2, 3, 5, 7, 8, 10};
    // The raised seventh gives minor keys a major dominant and a leading tone.
    static const std::array<int, 7> harmonicMinor{0, 2, 3, 5, 7, 8, 11};
    static const std::array<int, 7> dorian{0, 2, 3, 5, 7, 9, 10};
    static const std::array<int, 7> mixolydian{0, 2, 4, 5, 7, 9, 10};
    switch (mode) {
        case Mode::Major: return major;
        case Mode::Minor: return minor;
        case Mode::HarmonicMinor: return harmonicMinor;
        case Mode::Dorian: return dorian;
        case Mode::Mixolydian: return mixolydian;
    }
    return major;
}

// With tonic 60 in major, degree -2 is octave -1 and step 5, giving 60 - 12 + 9 = 57.
int MusicalScale::keyOf(int degree, int alteration) const {
    const int octaves = floorDivide(degree, 7);
    const int step = degree - octaves * 7;
    return tonic_ + octaves * octave + stepsOf(mode_)[static_cast<std::size_t>(step)] + alteration;
}

int MusicalScale::pitchClassOf(int degree) const { return ((keyOf(degree) % octave) + octave) % octave; }

bool MusicalScale::contains(int key) const {
    for (int degree = 0; degree < 7; ++degree) {
        if (((key - keyOf(degree)) % octave + octave) % octave == 0) return true;
    }
    return false;
}

// Degrees may run past 6; keyOf() carries them into the next octave, so root 4 gives 4, 6, 8.
std::vector<int> MusicalScale::chordDegrees(int root, bool seventh) {
    std::vector<int> degrees{root, root + 2, root + 4};
    if (seventh) degrees.push_back(root + 6);
    return degrees;
}

}  // namespace beatfall
