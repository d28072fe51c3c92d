#include "common/SpectralBalance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace beatfall {
namespace {

// One second-order section of the high-pass (the bilinear transform of an analogue one with quality `q`).
class HighPassSection {
public:
    HighPassSection(double frequency, double q, int sampleRate) {
        const double w = 2 * std::numbers::pi * frequency / sampleRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0_ = (1 + std::cos(w)) / 2 / a0;
        b1_ = -(1 + std::cos(w)) / a0;
        b2_ = b0_;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }

    double filter(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace

double SpectralBalance::shareAbove(std::span<const float> samples, int channels, int sampleRate, double frequency) {
    if (channels <= 0 || sampleRate <= 0) return 0;
    // The qualities of a fourth-order Butterworth's two sections.
    std::array<HighPassSection, 2> sections{HighPassSection(frequency, 0.5411961, sampleRate),
                                            HighPassSection(frequency, 1.3065630, sampleRate)};
    double total = 0;
    double high = 0;
    const auto step = static_cast<std::size_t>(channels);
    for (std::size_t i = 0; i + step <= samples.size(); i += step) {
        double mono = 0;
        for (std::size_t c = 0; c < step; ++c) mono += samples[i + c];
        double filtered = mono;
        for (auto& section : sections) filtered = section.filter(filtered);
        total += mono * mono;
        high += filtered * filtered;
    }
    return total > 0 ? std::min(high / total, 1.0) : 0;
}

}  // namespace beatfall
