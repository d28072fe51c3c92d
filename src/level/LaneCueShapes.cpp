/*
 * Turns a lane number into a sprite of the given colour, using either a built-in shape or one from
 * GameShapes.
 */
#include "level/LaneCueShapes.h"

#include "game/GameShapes.h"

namespace beatfall {

Sprite LaneCueShapes::of(int laneNumberFromRight, Vec2 size, Color color) {
    // Some shapes are rescaled: a size of 1 gives a 0.8 square, a 1.15 star and a 0.5 fallback
    // circle.
    switch (laneNumberFromRight) {
        case 1: return Sprite{.shape = Shape::Triangle, .size = size, .color = color};
        case 2: return Sprite{.shape = Shape::Rect, .size = size * 0.8F, .color = color};
        case 3: return GameShapes::sprite(GameShapes::kDiamond, size, color);
        case 4: return GameShapes::sprite(GameShapes::kStar, size * 1.15F, color);
        case 5: return GameShapes::sprite(GameShapes::kHeart, size, color);
        case 6: return GameShapes::sprite(GameShapes::kPlus, size, color);
        default: return Sprite{.shape = Shape::Circle, .size = size * 0.5F, .color = color};
    }
}

}  // namespace beatfall
