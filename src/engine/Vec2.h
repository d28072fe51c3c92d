#pragma once

#include <cmath>

namespace beatfall {

// A point or size in world units, canvas units or pixels; which one is said by the name that holds it.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vec2 operator*(Vec2 other) const { return {x * other.x, y * other.y}; }
    constexpr Vec2& operator+=(Vec2 other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

// An axis-aligned rectangle given by its centre and full size.
struct Rect {
    Vec2 center;
    Vec2 size;

    constexpr float left() const { return center.x - size.x * 0.5F; }
    constexpr float right() const { return center.x + size.x * 0.5F; }
    constexpr float bottom() const { return center.y - size.y * 0.5F; }
    constexpr float top() const { return center.y + size.y * 0.5F; }
    // Edges count as inside, so a point on the border of two touching boxes hits both.
    constexpr bool contains(Vec2 point) const {
        return point.x >= left() && point.x <= right() && point.y >= bottom() && point.y <= top();
    }
    constexpr bool overlaps(const Rect& other) const {
        return left() <= other.right() && other.left() <= right() && bottom() <= other.top() &&
               other.bottom() <= top();
    }
};

}  // namespace beatfall
