#pragma once

#include <string>

#include "engine/Vec2.h"

namespace beatfall {

// An axis-aligned box around its node, for overlap queries. Rotation does not turn it.
struct Collider {
    Vec2 size{1, 1};
    Vec2 offset;
    std::string tag;
};

}  // namespace beatfall
