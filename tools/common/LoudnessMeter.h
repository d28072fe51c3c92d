#pragma once

#include <span>
#include <stdexcept>

namespace beatfall {

class LoudnessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loudness as EBU R128 measures it (libebur128): the integrated loudness of a whole piece in LUFS, gated as the
// standard gates it, and its true peak (4× oversampled) in dB below full scale. Players' devices and stores
// normalise by these figures, so they are what keeps one song as loud as the next.
class LoudnessMeter {
public:
    struct Reading {
        double integratedLufs = 0;  // -inf for silence
        double truePeakDbtp = 0;    // -inf for silence
    };

    // Interleaved float samples of `channels` (1 or 2) at `sampleRate`. Throws LoudnessError for a format the
    // meter cannot take.
    static Reading measure(std::span<const float> samples, int channels, int sampleRate);
};

}  // namespace beatfall
