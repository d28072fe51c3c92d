/*
 * Compares the energy of the summed channels after a high-pass with their energy before it. Using
 * the sum instead of the mean changes nothing, as the factor cancels in the ratio.
 */
#include "common/SpectralBalance.h"

#include <algorithm>
#include <array>

#include "common/Biquad.h"

namespace beatfall {

double SpectralBalance::shareAbove(std::span<const float> samples, int channels, int sampleRate, double frequency) {
    if (channels <= 0 || sampleRate <= 0) return 0;
    // The qualities of a fourth-order Butterworth's two sections.
    std::array<Biquad, 2> sections{Biquad::highPass(frequency, 0.5411961, sampleRate),
                                   Biquad::highPass(frequency, 1.3065630, sampleRate)};
    double total = 0;
    double high = 0;
    const auto step = static_cast<std::size_t>(channels);
    // An incomplete last frame is skipped, so the inner loop never reads past the end.
    for (std::size_t i = 0; i + step <= samples.size(); i += step) {
        double mono = 0;
        for (std::size_t c = 0; c < step; ++c) mono += samples[i + c];
        double filtered = mono;
        // The sections run in series, each fed the other's output, and keep their state from frame
        // to frame.
        for (auto& section : sections) filtered = section.filter(filtered);
        total += mono * mono;
        high += filtered * filtered;
    }
    return total > 0 ? std::min(high / total, 1.0) : 0;
}

}  // namespace beatfall
