#pragma once

#include <algorithm>

namespace beatfall {

// A rectangle of whole pixels; right and bottom are one past the last pixel. Empty when it covers no pixel.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }

    // Whether every pixel of `other` is one of this rectangle's; an empty one holds no pixel, so it is held.
    bool holds(const PixelRect& other) const {
        return other.empty() ||
               (other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom);
    }
    PixelRect moved(int x, int y) const { return {left + x, top + y, right + x, bottom + y}; }
    // The pixels of both; empty when they do not overlap.
    PixelRect intersected(const PixelRect& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }

    // The smallest rectangle holding both; an empty side does not widen the other.
    PixelRect united(const PixelRect& other) const {
        if (empty()) return other;
        if (other.empty()) return *this;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }

    bool operator==(const PixelRect&) const = default;
};

}  // namespace beatfall
