#pragma once

#include "engine/SoundFeatures.h"
#include "engine/audio/AudioClip.h"

namespace beatfall {

// Hears a decoded song with aubio: its onsets (with their strength), its beats and tempo, and its loudness
// every kFrameMs. Onsets are reported where the sound starts: the detector's own lag, measured on sharp strikes,
// is taken off.
class SoundAnalyser {
public:
    static constexpr double kFrameMs = 10;

    static SoundFeatures analyse(const AudioClip& clip);
};

}  // namespace beatfall
