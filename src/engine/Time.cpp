#include "engine/Time.h"

namespace beatfall {

void Time::beginFrame(double realDeltaSeconds) {
    frameTime_ = realDeltaSeconds < 0 ? 0 : realDeltaSeconds;
    realTime_ += frameTime_;
    gameTime_ += frameTime_ * timeScale_;
    ++frameCount_;
}

}  // namespace beatfall
