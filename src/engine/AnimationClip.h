#pragma once

#include <string>
#include <vector>

namespace beatfall {

// The node properties an animation can drive. They multiply (scale, alpha) or add to (offset, rotation) the
// node's own values, so an animation never overwrites what the layout or a script set.
enum class AnimatedProperty { Scale, ScaleX, ScaleY, Alpha, OffsetX, OffsetY, Rotation };

struct Keyframe {
    float time = 0;
    float value = 0;
};

// A piecewise-linear curve over time for one property.
struct AnimationCurve {
    AnimatedProperty property = AnimatedProperty::Scale;
    std::vector<Keyframe> keys;

    float evaluate(float time) const;
    float length() const { return keys.empty() ? 0 : keys.back().time; }
};

// A named set of curves played together.
struct AnimationClip {
    std::string name;
    std::vector<AnimationCurve> curves;
    bool loop = false;

    float length() const;
};

}  // namespace beatfall
