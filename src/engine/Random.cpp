/*
 * Draws numbers from one shared engine and saves or reloads its state as text; distributions are
 * built per call and keep nothing.
 */
#include "engine/Random.h"

#include <sstream>

namespace beatfall {

int Random::range(int minimum, int maximumExclusive) {
    // An empty or one-value span returns without drawing, so the engine does not advance: range(3,
    // 4) is 3.
    if (maximumExclusive <= minimum + 1) return minimum;
    std::uniform_int_distribution<int> distribution(minimum, maximumExclusive - 1);
    return distribution(engine_);
}

float Random::value() {
    std::uniform_real_distribution<float> distribution(0.0F, 1.0F);
    return distribution(engine_);
}

}  // namespace beatfall

namespace beatfall {

std::string Random::state() const {
    std::ostringstream out;
    out << engine_;
    return out.str();
}

bool Random::restore(const std::string& state) {
    std::istringstream in(state);
    std::mt19937_64 restored;
    in >> restored;
    if (in.fail()) return false;
    engine_ = restored;
    return true;
}

}  // namespace beatfall
