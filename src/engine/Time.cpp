#include "engine/Time.h"

#include <cmath>

namespace beatfall {

void Time::beginFrame(double realDeltaSeconds) {
    // Not a number (or infinite) would poison both clocks for the rest of the run: such a frame counts as none.
    frameTime_ = std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0 ? realDeltaSeconds : 0;
    realTime_ += frameTime_;
    gameTime_ += frameTime_ * timeScale_;
    ++frameCount_;
}

void Time::setTimeScale(double scale) {
    if (!std::isfinite(scale)) return;
    timeScale_ = scale < 0 ? 0 : scale;
}

}  // namespace beatfall
