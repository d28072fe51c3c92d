/*
 * Computes the raw coefficients of one filter section from a frequency and a shape. They are
 * passed as b0, b1, b2, a0, a1, a2, and the constructor divides by a0, so the order matters and
 * nothing is normalised here.
 */
#include "common/Biquad.h"

#include <cmath>
#include <numbers>

namespace beatfall {

Biquad Biquad::highPass(double frequency, double q, int sampleRate) {
    const double w = 2 * std::numbers::pi * frequency / sampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double cosW = std::cos(w);
    return {(1 + cosW) / 2, -(1 + cosW), (1 + cosW) / 2, 1 + alpha, -2 * cosW, 1 - alpha};
}

Biquad Biquad::highShelf(double frequency, double gainDb, int sampleRate) {
    // The square root of the linear gain, hence 40 and not 20: for 9 dB it is about 1.68, and the
    // shelf's top reaches its square, about 2.82.
    const double a = std::pow(10.0, gainDb / 40);
    const double w = 2 * std::numbers::pi * frequency / sampleRate;
    const double cosW = std::cos(w);
    const double alpha = std::sin(w) / 2 * std::sqrt(2.0);
    const double rootA = 2 * std::sqrt(a) * alpha;
    return {a * ((a + 1) + (a - 1) * cosW + rootA), -2 * a * ((a - 1) + (a + 1) * cosW),
            a * ((a + 1) + (a - 1) * cosW - rootA), (a + 1) - (a - 1) * cosW + rootA,
            2 * ((a - 1) - (a + 1) * cosW),         (a + 1) - (a - 1) * cosW - rootA};
}

}  // namespace beatfall
