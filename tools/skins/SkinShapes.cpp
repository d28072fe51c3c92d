/*
 * Builds the outlines that the canvas fills, as lists of points with curves approximated by short
 * straight edges. Direction matters because the canvas counts winding: circles run by growing
 * angle, a ring reverses its inner circle to cut a hole, and strokes turn each piece to match
 * their round joints. Most shapes place their points through onCircle.
 */
#include "skins/SkinShapes.h"

#include <cmath>
#include <numbers>
#include <random>

namespace beatfall {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSteps = 96;

// Shoelace sum: positive for a contour running by growing angle, as circle does, and negative for
// the opposite way.
float signedArea(const SkinShapes::Contour& contour) {
    float area = 0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const Vec2 a = contour[i];
        const Vec2 b = contour[(i + 1) % contour.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

}  // namespace

Vec2 SkinShapes::onCircle(Vec2 centre, float radius, float angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

SkinShapes::Contour SkinShapes::circle(Vec2 centre, float radius, bool reversed) {
    Contour points;
    for (int i = 0; i < kSteps; ++i) {
        // Counting down from kSteps visits the same points in the opposite order.
        const int step = reversed ? kSteps - i : i;
        points.push_back(onCircle(centre, radius, 2 * kPi * static_cast<float>(step) / kSteps));
    }
    return points;
}

SkinShapes::Contour SkinShapes::ellipse(Vec2 centre, float radiusX, float radiusY, float angle) {
    Contour points;
    for (int i = 0; i < kSteps; ++i) {
        const float t = 2 * kPi * static_cast<float>(i) / kSteps;
        points.push_back({centre.x + radiusX * std::cos(t), centre.y + radiusY * std::sin(t)});
    }
    return rotated(points, centre, angle);
}

std::vector<SkinShapes::Contour> SkinShapes::ring(Vec2 centre, float outer, float inner) {
    // Inside the inner circle the windings 1 and -1 cancel to 0, which leaves the hole unfilled.
    return {circle(centre, outer), circle(centre, inner, true)};
}

SkinShapes::Contour SkinShapes::star(Vec2 centre, float outer, float inner, int points, float angle) {
    Contour contour;
    for (int i = 0; i < points * 2; ++i) {
        // Even indices are tips and odd ones inner corners, an order the lead star design relies
        // on.
        const float radius = i % 2 == 0 ? outer : inner;
        contour.push_back(onCircle(centre, radius, angle + kPi * static_cast<float>(i) / static_cast<float>(points)));
    }
    return contour;
}

SkinShapes::Contour SkinShapes::regularPolygon(Vec2 centre, float radius, int sides, float angle) {
    Contour contour;
    for (int i = 0; i < sides; ++i) {
        contour.push_back(
            onCircle(centre, radius, angle + 2 * kPi * static_cast<float>(i) / static_cast<float>(sides)));
    }
    return contour;
}

std::vector<SkinShapes::Contour> SkinShapes::arc(Vec2 centre, float radius, float from, float to, float width) {
    std::vector<Vec2> path;
    constexpr int kArcSteps = 32;
    // Includes both ends, so 32 pieces need 33 points.
    for (int i = 0; i <= kArcSteps; ++i) {
        path.push_back(onCircle(centre, radius, from + (to - from) * static_cast<float>(i) / kArcSteps));
    }
    return stroke(path, width);
}

std::vector<SkinShapes::Contour> SkinShapes::stroke(const std::vector<Vec2>& path, float width) {
    std::vector<Contour> contours;
    const float half = width / 2;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const Vec2 a = path[i];
        const Vec2 b = path[i + 1];
        const Vec2 along = b - a;
        const float length = along.length();
        // Repeated points have no direction and would divide by zero; the joint circles below
        // still mark them.
        if (length <= 0) continue;
        const Vec2 side{-along.y / length * half, along.x / length * half};
        // Every piece runs the way the circles run, so their union fills under the non-zero rule.
        Contour quad{a + side, b + side, b - side, a - side};
        // Swapping corners 1 and 3 reverses the order while keeping the shape. A piece left
        // running the other way would cancel against the joint circles and leave gaps.
        if (signedArea(quad) < 0) std::swap(quad[1], quad[3]);
        contours.push_back(quad);
    }
    // The circles round off bends and both ends, so a stroke extends half its width beyond its
    // path.
    for (const Vec2& joint : path) contours.push_back(circle(joint, half));
    return contours;
}

SkinShapes::Contour SkinShapes::blob(Vec2 centre, float radius, float roughness, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> phase(0, 2 * kPi);
    const float phases[3] = {phase(random), phase(random), phase(random)};
    Contour contour;
    for (int i = 0; i < kSteps; ++i) {
        const float t = 2 * kPi * static_cast<float>(i) / kSteps;
        // The weights add up to 1, so the radius varies by at most the roughness. Whole multiples
        // of t make the outline meet itself smoothly after a full turn.
        const float wobble = 0.5F * std::sin(3 * t + phases[0]) + 0.3F * std::sin(5 * t + phases[1]) +
                             0.2F * std::sin(7 * t + phases[2]);
        contour.push_back(onCircle(centre, radius * (1 + roughness * wobble), t));
    }
    return contour;
}

// A positive angle turns x toward y, which is clockwise on screen.
SkinShapes::Contour SkinShapes::rotated(const Contour& contour, Vec2 centre, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Contour turned;
    for (const Vec2& point : contour) {
        const Vec2 offset = point - centre;
        turned.push_back({centre.x + offset.x * c - offset.y * s, centre.y + offset.x * s + offset.y * c});
    }
    return turned;
}

}  // namespace beatfall
