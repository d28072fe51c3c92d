#pragma once

#include "engine/Sprite.h"
#include "engine/Vec2.h"

namespace beatfall {

// The shape that tells a lane from its neighbours without its colour, for players who do not see every lane
// colour: lane 1 (the rightmost) a triangle, then a square, a diamond, a star, a heart and a plus, each as unlike
// the next as the game's shapes allow.
struct LaneCueShapes {
    // The shape of lane n counted from the right (1 to 6), in a size and colour; a plain circle outside that range.
    static Sprite of(int laneNumberFromRight, Vec2 size, Color color);
};

}  // namespace beatfall
