#pragma once

#include <span>

namespace beatfall {

// How a master's energy is spread between the low and the high frequencies: the share of it above a frequency,
// through a steep (fourth-order Butterworth) high-pass on the sum of the channels. A dull master keeps nearly all
// of its energy below 3 kHz; bright commercial and game music keeps several per cent above 6 kHz.
class SpectralBalance {
public:
    // 0 to 1; 0 for silence. `samples` interleaved, `channels` of them.
    static double shareAbove(std::span<const float> samples, int channels, int sampleRate, double frequency);
};

}  // namespace beatfall
