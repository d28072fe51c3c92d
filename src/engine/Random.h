#pragma once

#include <cstdint>
#include <random>
#include <string>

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
    // The generator's whole state as text, and the generator put back in it (a replay draws the same lanes again);
    // restore returns false and leaves the generator as it was when the text is not such a state.
    std::string state() const;
    bool restore(const std::string& state);

private:
    std::mt19937_64 engine_;
};

}  // namespace beatfall
