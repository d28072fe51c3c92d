/*
 * Builds the icons as lists of points in a unit square, with y growing downwards, and hands them
 * to the engine's outline registry under their names. Small helpers make the contours (rectangle,
 * circle, half rings), and the icon functions combine them into outlines. Sprites carry only an
 * outline's name, not its points, so the names passed to registerIn and those given to sprite or
 * picture have to agree.
 */
#include "game/GameShapes.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/ShapeOutlines.h"

namespace beatfall {
namespace {

using Contour = ShapeOutline::Contour;
constexpr float kPi = std::numbers::pi_v<float>;

// The corners run from top left through top right, bottom right and bottom left; the last edge
// back to the start is implied.
Contour rectangle(float left, float top, float right, float bottom) {
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

// A circle of many sides, turning one way or the other (a reversed one cuts a hole in the contour it joins).
Contour circle(Vec2 centre, float radius, int steps, bool reversed = false) {
    Contour points;
    // Runs to `steps` inclusive, so the last point falls back on the first and the loop is closed
    // by its own points. The coin relies on this when it appends a second circle to the first.
    for (int i = 0; i <= steps; ++i) {
        const int step = reversed ? steps - i : i;
        const float angle = 2 * kPi * static_cast<float>(step) / static_cast<float>(steps);
        points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return points;
}

Contour star() {
    Contour points;
    // Ten points, 36 degrees apart, alternate between the tips (radius 0.5) and the notches
    // (radius 0.2). Starting at -90 degrees puts the first tip straight up, at (0.5, 0.03).
    for (int i = 0; i < 10; ++i) {
        const float radius = i % 2 == 0 ? 0.5F : 0.2F;
        const float angle = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        points.push_back({0.5F + radius * std::cos(angle), 0.53F + radius * std::sin(angle)});
    }
    return points;
}

Contour heart() {
    Contour points;
    constexpr int kSteps = 72;
    for (int i = 0; i < kSteps; ++i) {
        // At t = 0 the curve is at the dip between the lobes: y = 13 - 5 - 2 - 1 = 5, which lands
        // at 0.04 + 7/31, about 0.27. At half way y is -17, the bottom tip, which lands at about
        // 0.98. Dividing by 34 and 31, a little more than the curve's spans of 32 and 29, leaves a
        // margin at the edges.
        const float t = 2 * kPi * static_cast<float>(i) / kSteps;
        const float x = 16 * std::pow(std::sin(t), 3.0F);
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // The curve spans x in [-16, 16] and y in [-17, 12] with y up.
        points.push_back({0.5F + x / 34.0F, 0.04F + (12.0F - y) / 31.0F});
    }
    return points;
}

// A C-shaped handle of the cup: half an annulus on one side of a centre.
Contour handle(Vec2 centre, float outer, float inner, bool left) {
    Contour points;
    constexpr int kSteps = 16;
    // With y subtracted below, a quarter turn points up: the left handle sweeps from the top
    // through the left to the bottom, the right one from the bottom through the right to the top.
    const float from = left ? kPi / 2 : -kPi / 2;
    for (int i = 0; i <= kSteps; ++i) {
        const float angle = from + kPi * static_cast<float>(i) / kSteps;
        points.push_back({centre.x + outer * std::cos(angle), centre.y - outer * std::sin(angle)});
    }
    // The inner arc is walked backwards, so that it begins beside the outer arc's end and the two
    // form one band instead of crossing.
    for (int i = kSteps; i >= 0; --i) {
        const float angle = from + kPi * static_cast<float>(i) / kSteps;
        points.push_back({centre.x + inner * std::cos(angle), centre.y - inner * std::sin(angle)});
    }
    return points;
}

ShapeOutline cup() {
    Contour bowl{{0.22F, 0.1F}, {0.78F, 0.1F}};
    constexpr int kSteps = 24;
    // The lower half of an ellipse, from the rim's right end (0.78, 0.1) down to y = 0.58 and up
    // to its left end.
    for (int i = 0; i <= kSteps; ++i) {
        const float angle = kPi * static_cast<float>(i) / kSteps;
        bowl.push_back({0.5F + 0.28F * std::cos(angle), 0.1F + 0.48F * std::sin(angle)});
    }
    // The stem starts at 0.5, inside the bowl, and ends at 0.8, inside the base that starts at
    // 0.78; these overlaps keep the parts joined.
    return {{bowl, rectangle(0.45F, 0.5F, 0.55F, 0.8F), rectangle(0.28F, 0.78F, 0.72F, 0.92F),
             handle({0.24F, 0.27F}, 0.16F, 0.09F, true), handle({0.76F, 0.27F}, 0.16F, 0.09F, false)},
            {}};
}

// A disc with an engraved ring inside its rim, drawn lighter so that the tint shows it darker.
ShapeOutline coin() {
    constexpr Vec2 kCentre{0.5F, 0.5F};
    constexpr int kSteps = 96;
    Contour ring = circle(kCentre, 0.385F, kSteps);
    const Contour inner = circle(kCentre, 0.335F, kSteps, true);
    // Both circles begin and end at angle zero, so the step from one to the other and the closing
    // edge run over the same short line in opposite directions and leave no visible seam. The band
    // between them is 0.385 - 0.335 = 0.05 wide.
    ring.insert(ring.end(), inner.begin(), inner.end());
    return {{circle(kCentre, 0.5F, kSteps)}, {ring}, 0.5F};
}

// An arch over a centre: the upper half of an annulus (a bag's handle).
Contour arch(Vec2 centre, float outer, float inner) {
    Contour points;
    constexpr int kSteps = 16;
    for (int i = 0; i <= kSteps; ++i) {
        const float angle = kPi - kPi * static_cast<float>(i) / kSteps;
        points.push_back({centre.x + outer * std::cos(angle), centre.y - outer * std::sin(angle)});
    }
    // Returns from right to left, since the outer arc has just ended on the right.
    for (int i = 0; i <= kSteps; ++i) {
        const float angle = kPi * static_cast<float>(i) / kSteps;
        points.push_back({centre.x + inner * std::cos(angle), centre.y - inner * std::sin(angle)});
    }
    return points;
}

ShapeOutline house() {
    // The contour steps in round the doorway, from x 0.6 to 0.4 and up to y 0.66, so the door is
    // an opening without a contour of its own.
    return {{{{0.5F, 0.06F},
              {0.95F, 0.47F},
              {0.82F, 0.47F},
              {0.82F, 0.94F},
              {0.6F, 0.94F},
              {0.6F, 0.66F},
              {0.4F, 0.66F},
              {0.4F, 0.94F},
              {0.18F, 0.94F},
              {0.18F, 0.47F},
              {0.05F, 0.47F}}},
            {}};
}

// Two eighth notes joined by their beam.
ShapeOutline notes() {
    constexpr int kSteps = 32;
    // Each stem's right edge meets its head's right edge: 0.29 + 0.15 = 0.44 and 0.74 + 0.15 =
    // 0.89. The beam runs between the stems' outer edges and slants with their tops, so moving a
    // stem means moving the beam's corners too.
    return {{circle({0.29F, 0.78F}, 0.15F, kSteps),
             rectangle(0.36F, 0.2F, 0.44F, 0.78F),
             circle({0.74F, 0.68F}, 0.15F, kSteps),
             rectangle(0.81F, 0.1F, 0.89F, 0.68F),
             {{0.36F, 0.2F}, {0.89F, 0.1F}, {0.89F, 0.24F}, {0.36F, 0.34F}}},
            {}};
}

ShapeOutline bag() {
    // The handle's feet stand at y 0.38, just below the body's top edge at 0.36, so the two
    // overlap.
    return {{{{0.14F, 0.36F}, {0.86F, 0.36F}, {0.92F, 0.94F}, {0.08F, 0.94F}}, arch({0.5F, 0.38F}, 0.24F, 0.15F)}, {}};
}

}  // namespace

void GameShapes::registerIn(ShapeOutlines& outlines) {
    outlines.add(std::string(kStar), {{star()}, {}});
    outlines.add(
        std::string(kCrown),
        {{{{0.1F, 0.8F}, {0.04F, 0.25F}, {0.3F, 0.5F}, {0.5F, 0.12F}, {0.7F, 0.5F}, {0.96F, 0.25F}, {0.9F, 0.8F}},
          rectangle(0.1F, 0.84F, 0.9F, 0.94F)},
         {}});
    outlines.add(std::string(kCup), cup());
    outlines.add(std::string(kDiamond),
                 {{{{0.25F, 0.12F}, {0.75F, 0.12F}, {0.95F, 0.38F}, {0.5F, 0.92F}, {0.05F, 0.38F}}}, {}});
    outlines.add(std::string(kHeart), {{heart()}, {}});
    outlines.add(std::string(kCoin), coin());
    // One contour round the cross, so no fill rule cuts its middle out.
    outlines.add(std::string(kPlus), {{{{0.36F, 0.05F},
                                        {0.64F, 0.05F},
                                        {0.64F, 0.36F},
                                        {0.95F, 0.36F},
                                        {0.95F, 0.64F},
                                        {0.64F, 0.64F},
                                        {0.64F, 0.95F},
                                        {0.36F, 0.95F},
                                        {0.36F, 0.64F},
                                        {0.05F, 0.64F},
                                        {0.05F, 0.36F},
                                        {0.36F, 0.36F}}},
                                      {}});
    outlines.add(std::string(kHome), house());
    outlines.add(std::string(kNote), notes());
    outlines.add(std::string(kBag), bag());
}

Sprite GameShapes::sprite(std::string_view name, Vec2 size, Color color) {
    return Sprite{.shape = Shape::Outline, .size = size, .color = color, .outline = std::string(name)};
}

Sprite GameShapes::picture(std::string_view address, Vec2 size, Color shapeColor) {
    constexpr std::string_view kShapePrefix = "shape:";
    // "shape:star" becomes the outline "star". The match is exact, case included, and for an image
    // `shapeColor` is not used.
    if (address.starts_with(kShapePrefix)) return sprite(address.substr(kShapePrefix.size()), size, shapeColor);
    return Sprite{.shape = Shape::Image, .size = size, .image = std::string(address)};
}

}  // namespace beatfall
