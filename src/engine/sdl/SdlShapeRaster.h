#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ShapeOutlines.h"
#include "engine/Sprite.h"
#include "engine/Vec2.h"

namespace beatfall {

// A procedural shape at one raster size, in pixels. Corner radius and ring width only matter for the shapes
// that have them, and the outline's name only for Shape::Outline; callers clear them otherwise so that equal
// looks share one key.
struct ShapeKey {
    Shape shape = Shape::Rect;
    int width = 1;
    int height = 1;
    int cornerRadius = 0;
    int ringWidth = 0;
    std::string outline;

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

// How a polygon shape is laid into a bitmap turned: its drawn size in pixels, its turn in degrees clockwise on the
// screen, whether it is mirrored (before it turns, as a flipped copy is), and where its centre falls in the bitmap.
struct ShapeTurn {
    float width = 1;
    float height = 1;
    float degrees = 0;
    bool mirrorX = false;
    bool mirrorY = false;
    Vec2 centre;
    int bitmapWidth = 1;
    int bitmapHeight = 1;
};

// Rasterises shapes with anti-aliased edges: circles, rings and rounded boxes from their exact distance to the
// edge, icons and registered outlines as polygons filled with exact horizontal coverage over four sub-rows a
// pixel.
class SdlShapeRaster {
public:
    // Outlines in a unit box (x right, y down); a shape is the union of its polygons.
    using Polygon = std::vector<Vec2>;

    // A Shape::Outline key fills the registered outline given (nothing when null).
    static ShapeBitmap rasterize(const ShapeKey& key, const ShapeOutline* registered = nullptr);
    // A polygon shape (a built-in one, or the registered outline of a Shape::Outline) rasterised already turned,
    // so that drawing it needs no turned copy; empty for the shapes drawn from distances.
    static ShapeBitmap rasterizeTurned(Shape shape, const ShapeOutline* registered, const ShapeTurn& turn);
    // The outline of a built-in polygon shape (Triangle, icons); empty for the shapes drawn from distances,
    // Outline and Image.
    static const std::vector<Polygon>& outline(Shape shape);
    static bool isPolygon(Shape shape) { return !outline(shape).empty(); }

private:
    static void fillDistanceShape(const ShapeKey& key, ShapeBitmap& bitmap);
    static void fillOutline(const ShapeOutline& registered, ShapeBitmap& bitmap);
    static void fillOutline(const std::vector<Polygon>& contours, const std::vector<Polygon>& engraved,
                            float engravedCoverage, ShapeBitmap& bitmap);
    // The share of each pixel, rows top to bottom, that the union of the polygons covers.
    static std::vector<float> polygonCoverage(const std::vector<Polygon>& polygons, int pixelsWide, int pixelsHigh);
    static void store(const std::vector<float>& cover, ShapeBitmap& bitmap);
};

}  // namespace beatfall
