#pragma once

#include <cstddef>
#include <vector>

namespace beatfall {

// One period of a tone made of harmonics, read back by phase with linear interpolation: the sustained voices read
// it millions of times per song, far cheaper than summing sines.
class Wavetable {
public:
    // harmonicAmplitudes[k] is the amplitude of harmonic k + 1. The period is scaled so that its peak is 1.
    explicit Wavetable(const std::vector<double>& harmonicAmplitudes, std::size_t size = 4096);

    // `phase` in cycles; any value, only its fractional part counts.
    float at(double phase) const;

private:
    std::vector<float> table_;
};

}  // namespace beatfall
