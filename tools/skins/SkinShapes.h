#pragma once

#include <vector>

#include "engine/Vec2.h"

namespace beatfall {

// Outlines for the skins' illustrations, in a unit box (x right, y down); angles in radians, 0 pointing right and
// growing clockwise on screen.
class SkinShapes {
public:
    using Contour = std::vector<Vec2>;

    static Contour circle(Vec2 centre, float radius, bool reversed = false);
    static Contour ellipse(Vec2 centre, float radiusX, float radiusY, float angle = 0);
    // A band between two radii: the outer contour and the inner one run the other way.
    static std::vector<Contour> ring(Vec2 centre, float outer, float inner);
    static Contour star(Vec2 centre, float outer, float inner, int points, float angle);
    static Contour regularPolygon(Vec2 centre, float radius, int sides, float angle);
    // A band of the given width along an arc, with round ends.
    static std::vector<Contour> arc(Vec2 centre, float radius, float from, float to, float width);
    // A stroke of the given width along a path of points, with round joints and ends.
    static std::vector<Contour> stroke(const std::vector<Vec2>& path, float width);
    // A closed blob whose radius wanders by up to `roughness` of itself, the same for the same seed.
    static Contour blob(Vec2 centre, float radius, float roughness, unsigned seed);
    static Contour rotated(const Contour& contour, Vec2 centre, float angle);
    static Vec2 onCircle(Vec2 centre, float radius, float angle);
};

}  // namespace beatfall
