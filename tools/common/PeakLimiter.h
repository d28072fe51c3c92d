#pragma once

#include <span>

namespace beatfall {

// A look-ahead peak limiter for a whole piece held in memory: the gain comes down over the 1.5 ms before a peak
// that would pass the ceiling and recovers over about 80 ms after it. The signal is not delayed, so every note
// still starts on its frame; the channels share one gain, so the stereo image stays put.
class PeakLimiter {
public:
    static constexpr double lookAheadSeconds = 0.0015;
    static constexpr double releaseSeconds = 0.08;

    // `samples` interleaved, `channels` of them; afterwards no sample passes `ceiling` (a linear amplitude).
    static void limit(std::span<float> samples, int channels, int sampleRate, double ceiling);
};

}  // namespace beatfall
