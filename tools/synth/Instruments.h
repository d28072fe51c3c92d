#pragma once

#include <cstddef>

#include "synth/Harmony.h"
#include "synth/StereoBuffer.h"

namespace beatfall {

// The voices of the song, each mixed into a buffer from a given frame. A struck voice's first non-zero sample is at
// that frame and it reaches full level within a millisecond, so the sound starts exactly at its chart moment.
class Instruments {
public:
    // Where a voice sits between the speakers: -1 left, 0 centre, 1 right (equal power).
    struct Pan {
        float left;
        float right;
        static Pan at(float position);
    };

    // A plucked string: bright at the strike, mellowing as the upper harmonics die first.
    static void pluck(StereoBuffer& out, std::size_t frame, double frequency, float gain, float pan);
    // A soft kick drum: a sine falling quickly from about 160 Hz to 48 Hz.
    static void kick(StereoBuffer& out, std::size_t frame, float gain);
    // A dry woodblock click for the count-in: two inharmonic partials and a very short burst of noise.
    static void woodblock(StereoBuffer& out, std::size_t frame, double frequency, float gain);
    // A held, gently vibrating tone from `startFrame` to `endFrame`, with a soft rise and a short release after.
    static void heldTone(StereoBuffer& out, std::size_t startFrame, std::size_t endFrame, double frequency, float gain,
                         float pan);

    // One chord of the background pad, faded in from `first` and out after `end` (equal-power fades, so two
    // sections that overlap by a fade cross-fade at constant loudness).
    struct PadSection {
        Harmony::Chord chord;
        std::size_t first = 0;
        std::size_t fadeInFrames = 0;
        std::size_t end = 0;
        std::size_t fadeOutFrames = 0;
    };
    static void pad(StereoBuffer& out, const PadSection& section, float gain);
};

}  // namespace beatfall
