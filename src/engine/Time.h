#pragma once

#include <cstdint>

namespace beatfall {

// Frame time and game time. Frame time is real seconds between frames; game time advances by frame time
// multiplied by the game-wide time scale (1, or 20 during fast play).
class Time {
public:
    // Game time is compared with this tolerance so that waits are not late by a frame when a sum of frame
    // times lands a hair below its deadline (six frames of 1/60 s sum to 0.09999999999999999).
    static constexpr double kTolerance = 1e-6;
    // The longest frame the game is told of: a stall (a dragged window, a slow disk) must not jump timers and
    // animations ahead. The song plays on meanwhile; what follows the song reads its clock, not frame time.
    static constexpr double kMaxFrameSeconds = 0.1;

    void beginFrame(double realDeltaSeconds);

    double frameTime() const { return frameTime_; }
    double deltaTime() const { return frameTime_ * timeScale_; }
    double gameTime() const { return gameTime_; }
    double realTime() const { return realTime_; }
    std::uint64_t frameCount() const { return frameCount_; }

    double timeScale() const { return timeScale_; }
    // Negative is 0; a value that is not a finite number is ignored, as it would stop every wait for good.
    void setTimeScale(double scale);

    bool reached(double deadline) const { return gameTime_ + kTolerance >= deadline; }

private:
    double frameTime_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
    double timeScale_ = 1;
    std::uint64_t frameCount_ = 0;
};

}  // namespace beatfall
