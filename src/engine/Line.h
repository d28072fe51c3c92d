#pragma once

#include "engine/Color.h"
#include "engine/Vec2.h"

namespace beatfall {

// A straight stroke between two points in the node's local space.
struct Line {
    Vec2 from;
    Vec2 to;
    float width = 0.05F;
    Color color = Color::white();
};

}  // namespace beatfall
