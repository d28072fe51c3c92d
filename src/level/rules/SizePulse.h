#pragma once

#include <cstdint>
#include <vector>

#include "engine/AnimationClip.h"

namespace beatfall {

// The swell of a note circle on a beat: from its size now up by the pulse's ratio in 0.2 s and back to its own
// size at 0.35 s, both shortened by the song's pitch. The size is part of the note (its hit box swells with it),
// so it is a rule of the field, advanced by game time, and the circle's picture only shows it.
class SizePulse {
public:
    // A new pulse from the size the circle has now. A circle still swollen counts as at most one pulse up:
    // pulses closer than the rise would otherwise multiply the size on every beat of a dense chart.
    void start(float ratio, float pitch, float baseScale);
    // Advances by a frame's game time; the pulse ends on its last key.
    void advance(float deltaSeconds);
    // The same as `frames` calls of advance(deltaSeconds), to the bit: for a circle whose size is read only now and
    // then (the rules judging a replay catch its pulse up when they look at it).
    void advanceFrames(float deltaSeconds, std::int64_t frames);
    // Runs the pulse to its end at once: game time passed that the frames did not count (a dialog over the play).
    void finish() { advance(curve_.length()); }
    float scale() const { return scale_; }
    bool isPlaying() const { return playing_; }
    // The key frames of the pulse in force (time in seconds, value a scale).
    const std::vector<Keyframe>& keys() const { return curve_.keys; }
    const AnimationCurve& curve() const { return curve_; }

private:
    AnimationCurve curve_{AnimatedProperty::Scale, {}};
    float time_ = 0;
    float scale_ = 1;
    bool playing_ = false;
};

}  // namespace beatfall
