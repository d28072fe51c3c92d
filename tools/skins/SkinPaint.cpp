/*
 * Finds a gradient's colour by reducing the point to a position between 0 and 1, clamped so the
 * end colours continue beyond the gradient.
 */
#include "skins/SkinPaint.h"

#include <algorithm>

namespace beatfall {
namespace {

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

Color SkinPaint::at(Vec2 point) const {
    switch (kind) {
        case Kind::Solid: return from;
        case Kind::Linear: {
            const Vec2 axis = end - start;
            const float lengthSquared = axis.x * axis.x + axis.y * axis.y;
            // Equal ends give no direction and would divide by zero.
            if (lengthSquared <= 0) return from;
            const Vec2 offset = point - start;
            // Projects the point onto the axis: from (0, 0) to (0.5, 0), x = 0.25 gives 0.125 /
            // 0.25 = 0.5.
            const float t = (offset.x * axis.x + offset.y * axis.y) / lengthSquared;
            return mix(from, to, std::clamp(t, 0.0F, 1.0F));
        }
        case Kind::Radial: {
            if (radius <= 0) return from;
            return mix(from, to, std::clamp((point - start).length() / radius, 0.0F, 1.0F));
        }
    }
    return from;
}

}  // namespace beatfall
