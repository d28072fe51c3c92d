#include "common/HighShelf.h"

#include <cmath>
#include <numbers>

namespace beatfall {

void HighShelf::apply(std::span<float> samples, int channels, int sampleRate, double cornerHz, double gainDb) {
    if (channels <= 0 || sampleRate <= 0 || gainDb == 0) return;
    const double a = std::pow(10.0, gainDb / 40);
    const double w = 2 * std::numbers::pi * cornerHz / sampleRate;
    const double cosW = std::cos(w);
    // Slope 1: the steepest shelf without a bump at the corner.
    const double alpha = std::sin(w) / 2 * std::sqrt(2.0);
    const double rootA = 2 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) - (a - 1) * cosW + rootA;
    const double b0 = a * ((a + 1) + (a - 1) * cosW + rootA) / a0;
    const double b1 = -2 * a * ((a - 1) + (a + 1) * cosW) / a0;
    const double b2 = a * ((a + 1) + (a - 1) * cosW - rootA) / a0;
    const double a1 = 2 * ((a - 1) - (a + 1) * cosW) / a0;
    const double a2 = ((a + 1) - (a - 1) * cosW - rootA) / a0;
    const auto step = static_cast<std::size_t>(channels);
    for (std::size_t c = 0; c < step; ++c) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (std::size_t i = c; i < samples.size(); i += step) {
            const double x = samples[i];
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            samples[i] = static_cast<float>(y);
        }
    }
}

}  // namespace beatfall
