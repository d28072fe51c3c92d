#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Vec2.h"

namespace beatfall {

// What a sprite or UI image draws. Shapes are drawn procedurally by the backend, Outline fills a shape the game
// registered in the engine's ShapeOutlines, and Image draws a picture file.
enum class Shape {
    Rect,
    RoundedRect,
    Circle,
    Ring,
    Triangle,
    PlayIcon,
    PauseIcon,
    Outline,  // a registered vector shape, named by Sprite::outline
    Image,
};

// A sprite (world node) or UI image (canvas node): a shape or picture of a size in its node's units.
struct Sprite {
    Shape shape = Shape::Rect;
    Vec2 size{1, 1};
    Color color = Color::white();
    float cornerRadius = 0;  // RoundedRect: radius in the sprite's units
    float ringWidth = 0.1F;  // Ring: stroke width in the sprite's units
    float fill = 1;          // 0..1: the share drawn from the left, for bars and timers
    std::string image;       // Image: a built-in resource name or an absolute file path
    std::string outline;     // Outline: the registered shape's name
};

}  // namespace beatfall
