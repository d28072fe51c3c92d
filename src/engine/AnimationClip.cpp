/*
 * Samples key-frame curves at a given time and measures a clip by its longest curve.
 */
#include "engine/AnimationClip.h"

#include <algorithm>

namespace beatfall {

float AnimationCurve::evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The early returns leave a time strictly between the first and last keys, so both neighbours
    // exist. This needs keys sorted by time.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    auto previous = next - 1;
    float span = next->time - previous->time;
    float progress = span > 0 ? (time - previous->time) / span : 1.0F;
    return previous->value + (next->value - previous->value) * progress;
}

float AnimationClip::length() const {
    float longest = 0;
    for (const auto& curve : curves) longest = std::max(longest, curve.length());
    return longest;
}

}  // namespace beatfall
