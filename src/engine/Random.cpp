/*
 * Draws integers and floats from one shared engine, so the order of calls affects the results.
 */
#include "engine/Random.h"

namespace beatfall {

int Random::range(int minimum, int maximumExclusive) {
    // An empty or single-value range returns minimum without advancing the engine.
    if (maximumExclusive <= minimum + 1) return minimum;
    std::uniform_int_distribution<int> distribution(minimum, maximumExclusive - 1);
    return distribution(engine_);
}

float Random::value() {
    std::uniform_real_distribution<float> distribution(0.0F, 1.0F);
    return distribution(engine_);
}

}  // namespace beatfall
