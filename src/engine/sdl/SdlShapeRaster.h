#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Sprite.h"
#include "engine/Vec2.h"

namespace beatfall {

// A procedural shape at one raster size, in pixels. Corner radius and ring width only matter for the shapes
// that have them; callers zero them otherwise so that equal looks share one key.
struct ShapeKey {
    Shape shape = Shape::Rect;
    int width = 1;
    int height = 1;
    int cornerRadius = 0;
    int ringWidth = 0;

    bool operator==(const ShapeKey&) const = default;
};

struct ShapeKeyHash {
    std::size_t operator()(const ShapeKey& key) const;
};

// 8-bit coverage of a shape, rows top to bottom; the renderer tints it with the sprite's colour.
struct ShapeBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;

    std::uint8_t at(int x, int y) const {
        return coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// Rasterises the game's shapes with anti-aliased edges: circles, rings and rounded boxes from their exact
// distance to the edge, icons as polygons filled with exact horizontal coverage over four sub-rows a pixel.
class SdlShapeRaster {
public:
    // Outlines in a unit box (x right, y down); a shape is the union of its polygons.
    using Polygon = std::vector<Vec2>;

    static ShapeBitmap rasterize(const ShapeKey& key);
    // The outline of a polygon shape (Triangle, icons); empty for the shapes drawn from distances, and Image.
    static const std::vector<Polygon>& outline(Shape shape);
    static bool isPolygon(Shape shape) { return !outline(shape).empty(); }

private:
    static void fillDistanceShape(const ShapeKey& key, ShapeBitmap& bitmap);
    static void fillPolygons(const std::vector<Polygon>& polygons, ShapeBitmap& bitmap);
};

}  // namespace beatfall
