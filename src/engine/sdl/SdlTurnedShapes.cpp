/*
 * Supplies polygon shapes already turned and coloured, so they can be copied without rotation.
 * Size, angle and the centre's position within its pixel are rounded to steps to form a key. A key
 * without a texture must be asked for in two consecutive frames before one is made, which spares a
 * spinning shape a new texture each frame. Until then find returns null and the caller has to draw
 * the shape another way.
 */
#include "engine/sdl/SdlTurnedShapes.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/sdl/SdlShapeRaster.h"

namespace beatfall {
namespace {

constexpr float kSizeSteps = 8;    // a pixel
constexpr float kTurnSteps = 16;   // a degree
constexpr float kCentreSteps = 4;  // a pixel

int stepsOf(float value, float steps) { return static_cast<int>(std::lround(value * steps)); }

}  // namespace

std::size_t SdlTurnedShapes::KeyHash::operator()(const Key& key) const {
    std::size_t seed = std::hash<int>{}(static_cast<int>(key.shape)) ^ std::hash<std::string>{}(key.outline);
    for (int value : {key.width, key.height, key.turn, key.centreX, key.centreY,
                      static_cast<int>(key.colour), (key.mirrorX ? 1 : 0) + (key.mirrorY ? 2 : 0)}) {
        seed ^= std::hash<int>{}(value) + 0x9E3779B97F4A7C15ULL + (seed << 6U) + (seed >> 2U);
    }
    return seed;
}

void SdlTurnedShapes::sweep(std::uint64_t frame) {
    shapes_.sweep(frame);
    // Only a request from the frame just before counts as rest, so older ones are useless.
    std::erase_if(asked_, [frame](const auto& entry) { return entry.second + 1 < frame; });
}

bool SdlTurnedShapes::turnsShape(Shape shape) { return shape == Shape::Outline || SdlShapeRaster::isPolygon(shape); }

const TurnedShape* SdlTurnedShapes::find(Shape shape, const ShapeOutline* outline, std::string_view outlineName,
                                         float width, float height, SDL_Color colour, float degrees, bool mirrorX,
                                         bool mirrorY, Vec2 centre, std::uint64_t frame) {
    if (!turnsShape(shape) || (shape == Shape::Outline && outline == nullptr)) return nullptr;
    // Only the fraction of the centre enters the key, so moving a shape by whole pixels reuses its
    // texture. Using floor keeps the fraction positive for negative positions too.
    const Vec2 pixel{std::floor(centre.x), std::floor(centre.y)};
    // Whole turns are removed from the angle, so 370 and 10 degrees both give 160 steps. The
    // outline's name is left empty for built-in shapes, so it can't split equal looks into
    // separate entries.
    Key key{shape,
            shape == Shape::Outline ? std::string(outlineName) : std::string(),
            stepsOf(width, kSizeSteps),
            stepsOf(height, kSizeSteps),
            stepsOf(std::remainder(degrees, 360.0F), kTurnSteps),
            stepsOf(centre.x - pixel.x, kCentreSteps),
            stepsOf(centre.y - pixel.y, kCentreSteps),
            (std::uint32_t{colour.r} << 24U) | (std::uint32_t{colour.g} << 16U) | (std::uint32_t{colour.b} << 8U) |
                colour.a,
            mirrorX,
            mirrorY};
    if (TurnedShape* found = shapes_.find(key, frame)) return found;
    const auto [asked, first] = asked_.try_emplace(key, frame);
    // A repeated request within one frame doesn't count as rest, since the stored frame is then
    // the current one.
    const bool atRest = !first && asked->second + 1 == frame;
    asked->second = frame;
    if (!atRest) return nullptr;
    asked_.erase(asked);

    ShapeTurn turn;
    // Sizes are read back from the rounded key, not the arguments, so the picture doesn't depend
    // on which of the requests sharing the key came first.
    turn.width = static_cast<float>(key.width) / kSizeSteps;
    turn.height = static_cast<float>(key.height) / kSizeSteps;
    turn.degrees = static_cast<float>(key.turn) / kTurnSteps;
    turn.mirrorX = mirrorX;
    turn.mirrorY = mirrorY;
    const float radians = turn.degrees * std::numbers::pi_v<float> / 180.0F;
    // Half the extent of the turned box along each axis: 40 x 10 turned by 90 degrees reaches 5
    // sideways and 20 up and down.
    const float halfWide = (std::abs(turn.width * std::cos(radians)) + std::abs(turn.height * std::sin(radians))) / 2;
    const float halfHigh = (std::abs(turn.width * std::sin(radians)) + std::abs(turn.height * std::cos(radians))) / 2;
    // The centre's place inside its pixel, measured from the pixel's corner; a pixel of margin round the edges.
    const Vec2 inPixel{static_cast<float>(key.centreX) / kCentreSteps, static_cast<float>(key.centreY) / kCentreSteps};
    // Offsets from the pixel holding the centre, usually negative. With the centre at 0.5 and a
    // half width of 5, left is -6, the bitmap is 13 wide and the centre falls at 6.5 in it.
    const int left = static_cast<int>(std::floor(inPixel.x - halfWide)) - 1;
    const int top = static_cast<int>(std::floor(inPixel.y - halfHigh)) - 1;
    turn.bitmapWidth = static_cast<int>(std::ceil(inPixel.x + halfWide)) + 1 - left;
    turn.bitmapHeight = static_cast<int>(std::ceil(inPixel.y + halfHigh)) + 1 - top;
    if (turn.bitmapWidth > kMaxRasterSize || turn.bitmapHeight > kMaxRasterSize) return nullptr;
    turn.centre = {inPixel.x - static_cast<float>(left), inPixel.y - static_cast<float>(top)};
    const ShapeBitmap bitmap = SdlShapeRaster::rasterizeTurned(shape, outline, turn);
    if (bitmap.coverage.empty()) return nullptr;
    // The colour, alpha included, is baked into the pixels, which is why it is part of the key.
    TurnedShape made{factory_.fromCoverage(bitmap.coverage.data(), bitmap.width, bitmap.height, bitmap.width, colour),
                     left,
                     top};
    if (!made.texture) return nullptr;
    return &shapes_.insert(key, std::move(made), frame);
}

}  // namespace beatfall
