#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <vector>

namespace beatfall::testing {

// Interleaved sine waves, one frequency per channel, at the given amplitude.
inline std::vector<float> sineWave(std::vector<double> frequencies, double seconds, int rate, float amplitude = 0.5f) {
    const auto channels = frequencies.size();
    const auto frames = static_cast<std::size_t>(std::llround(seconds * rate));
    std::vector<float> samples(frames * channels);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (std::size_t channel = 0; channel < channels; ++channel) {
            const double phase = 2 * std::numbers::pi * frequencies[channel] * static_cast<double>(frame) / rate;
            samples[frame * channels + channel] = amplitude * static_cast<float>(std::sin(phase));
        }
    }
    return samples;
}

// One channel out of interleaved samples.
inline std::vector<float> channelOf(std::span<const float> samples, int channels, int channel) {
    std::vector<float> out;
    for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size();
         i += static_cast<std::size_t>(channels)) {
        out.push_back(samples[i]);
    }
    return out;
}

// Frequency from the rising zero crossings, each placed between its two samples by linear interpolation, so that
// a one-second signal gives the frequency to a small fraction of a hertz.
inline double measuredFrequency(std::span<const float> signal, int rate) {
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (std::size_t i = 1; i < signal.size(); ++i) {
        if (signal[i - 1] < 0 && signal[i] >= 0) {
            const double at = static_cast<double>(i - 1) + signal[i - 1] / (signal[i - 1] - signal[i]);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) / ((last - first) / rate);
}

// Frames up to and including the last one with sound in it.
inline std::size_t soundingFrames(std::span<const float> samples, int channels, float threshold = 1e-6f) {
    for (std::size_t i = samples.size(); i > 0; --i) {
        if (std::abs(samples[i - 1]) > threshold) return (i - 1) / static_cast<std::size_t>(channels) + 1;
    }
    return 0;
}

}  // namespace beatfall::testing
