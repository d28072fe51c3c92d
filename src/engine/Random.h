#pragma once

#include <cstdint>
#include <random>

namespace beatfall {

// The one source of randomness the game uses; injected so that a seed makes a play repeatable.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

    void reseed(std::uint64_t seed) { engine_.seed(seed); }
    // Uniform integer in [minimum, maximumExclusive).
    int range(int minimum, int maximumExclusive);
    // Uniform float in [0, 1).
    float value();

private:
    std::mt19937_64 engine_;
};

}  // namespace beatfall
