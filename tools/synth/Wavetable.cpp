/*
 * Builds one period of a tone once by summing sines, then answers each lookup by blending two
 * neighbouring points. The table holds size + 1 floats, and both methods count on the extra last
 * one.
 */
#include "synth/Wavetable.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace beatfall {

Wavetable::Wavetable(const std::vector<double>& harmonicAmplitudes, std::size_t size) : table_(size + 1) {
    if (size < 2) throw std::invalid_argument("a wavetable needs at least two points");
    for (std::size_t i = 0; i < size; ++i) {
        const double phase = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(size);
        double value = 0;
        for (std::size_t k = 0; k < harmonicAmplitudes.size(); ++k) {
            value += harmonicAmplitudes[k] * std::sin(static_cast<double>(k + 1) * phase);
        }
        table_[i] = static_cast<float>(value);
    }
    float loudest = 0;
    for (const float value : table_) loudest = std::max(loudest, std::abs(value));
    // Amplitudes that are absent or all zero leave a silent table, which has no peak to divide by.
    if (loudest > 0) {
        for (float& value : table_) value /= loudest;
    }
    // A guard point equal to the first, so interpolation at the last step needs no wrap.
    table_[size] = table_[0];
}

float Wavetable::at(double phase) const {
    const double cycles = phase - std::floor(phase);
    const double position = cycles * static_cast<double>(table_.size() - 1);
    // A phase just below 0, such as -1e-20, rounds to a full cycle of 1.0, which puts position at
    // size. Capping the index at size - 1 then gives a fraction of 1 and returns the guard point.
    const auto index = std::min(static_cast<std::size_t>(position), table_.size() - 2);
    const auto fraction = static_cast<float>(position - static_cast<double>(index));
    return table_[index] + (table_[index + 1] - table_[index]) * fraction;
}

}  // namespace beatfall
