#include "level/rules/SizePulse.h"

#include <algorithm>

namespace beatfall {

void SizePulse::start(float ratio, float pitch, float baseScale) {
    const float current = scale_;
    const float swellFrom = std::min(current, baseScale * ratio);
    // Rebuilt in the storage of the last pulse: every circle pulses on every beat, so nothing is allocated.
    curve_.keys.resize(3);
    curve_.keys[0] = {0, current};
    curve_.keys[1] = {0.2F / pitch, swellFrom * ratio};
    curve_.keys[2] = {0.35F / pitch, baseScale};
    time_ = 0;
    playing_ = true;
    scale_ = curve_.evaluate(time_);
}

void SizePulse::advance(float deltaSeconds) {
    if (!playing_) return;
    time_ += deltaSeconds;
    const float length = curve_.length();
    if (time_ >= length) {
        time_ = length;
        playing_ = false;
    }
    scale_ = curve_.evaluate(time_);
}

void SizePulse::advanceFrames(float deltaSeconds, std::int64_t frames) {
    if (!playing_ || frames <= 0) return;
    // The time adds up frame by frame as advance adds it (the float sum of n steps is not n times the step); the
    // scale of the frames between is never read.
    const float length = curve_.length();
    for (; frames > 0; --frames) {
        time_ += deltaSeconds;
        if (time_ >= length) {
            time_ = length;
            playing_ = false;
            break;
        }
    }
    scale_ = curve_.evaluate(time_);
}

}  // namespace beatfall
