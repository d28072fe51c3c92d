#pragma once

#include "engine/Color.h"
#include "engine/Vec2.h"

namespace beatfall {

// The colour a skin's shape is filled with at each point of its unit box: one colour, a linear gradient from one
// point to another, or a radial gradient from a centre out to a radius.
struct SkinPaint {
    enum class Kind { Solid, Linear, Radial };

    Kind kind = Kind::Solid;
    Color from = Color::white();
    Color to = Color::white();
    Vec2 start;
    Vec2 end;
    float radius = 1;

    static SkinPaint solid(Color color) { return {Kind::Solid, color, color}; }
    static SkinPaint linear(Color from, Color to, Vec2 start, Vec2 end) { return {Kind::Linear, from, to, start, end}; }
    static SkinPaint radial(Color inner, Color outer, Vec2 centre, float radius) {
        return {Kind::Radial, inner, outer, centre, {}, radius};
    }

    Color at(Vec2 point) const;
};

}  // namespace beatfall
