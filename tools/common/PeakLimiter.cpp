#include "common/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace beatfall {
namespace {

// The gain each frame needs on its own to stay under the ceiling.
std::vector<double> neededGains(std::span<const float> samples, std::size_t channels, double ceiling) {
    std::vector<double> gains(samples.size() / channels, 1.0);
    for (std::size_t frame = 0; frame < gains.size(); ++frame) {
        float loudest = 0;
        for (std::size_t c = 0; c < channels; ++c) loudest = std::max(loudest, std::abs(samples[frame * channels + c]));
        if (loudest > ceiling) gains[frame] = ceiling / loudest;
    }
    return gains;
}

// The lowest gain of each frame's next `window` frames (itself included), in one pass with a queue of minima.
std::vector<double> lowestAhead(const std::vector<double>& gains, std::size_t window) {
    std::vector<double> lowest(gains.size());
    std::deque<std::size_t> candidates;
    for (std::size_t i = gains.size(); i-- > 0;) {
        while (!candidates.empty() && gains[candidates.back()] >= gains[i]) candidates.pop_back();
        candidates.push_back(i);
        while (candidates.front() > i + window) candidates.pop_front();
        lowest[i] = gains[candidates.front()];
    }
    return lowest;
}

}  // namespace

void PeakLimiter::limit(std::span<float> samples, int channels, int sampleRate, double ceiling) {
    if (channels <= 0 || sampleRate <= 0 || ceiling <= 0) return;
    const auto step = static_cast<std::size_t>(channels);
    const auto window = std::max<std::size_t>(1, static_cast<std::size_t>(lookAheadSeconds * sampleRate));
    const std::vector<double> lowest = lowestAhead(neededGains(samples, step, ceiling), window);
    // Averaging the look-ahead minima over the window before each frame ramps the gain down smoothly; every value
    // averaged covers the frame itself, so the average never exceeds the frame's own need.
    const double recovery = 1 - std::exp(-1.0 / (releaseSeconds * sampleRate));
    double sum = 0;
    double gain = 1;
    for (std::size_t frame = 0; frame < lowest.size(); ++frame) {
        sum += lowest[frame];
        if (frame >= window) sum -= lowest[frame - window];
        const double ramp = sum / static_cast<double>(std::min(frame + 1, window));
        gain = std::min(ramp, gain + (1 - gain) * recovery);
        for (std::size_t c = 0; c < step; ++c) samples[frame * step + c] *= static_cast<float>(gain);
    }
}

}  // namespace beatfall
