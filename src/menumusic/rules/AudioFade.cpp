#include "menumusic/rules/AudioFade.h"

#include <algorithm>

namespace beatfall {

double AudioFade::levelAfter(int steps) { return std::clamp(1.0 - static_cast<double>(steps) / kSteps, 0.0, 1.0); }

std::optional<double> AudioFade::next() {
    // Keep playing: go on while the level reached is still audible. Stop: go on until it is silence.
    const double reached = levelAfter(steps_);
    const bool goOn = ending_ == Ending::KeepPlaying ? reached > kAudibleFloor : (steps_ == 0 || reached > 0);
    if (!goOn) return std::nullopt;
    ++steps_;
    return levelAfter(steps_);
}

std::vector<double> AudioFade::levels(Ending ending) {
    AudioFade fade(ending);
    std::vector<double> levels;
    while (const auto level = fade.next()) levels.push_back(*level);
    return levels;
}

}  // namespace beatfall
