/*
 * Turns shapes into coverage bitmaps on the CPU, one byte per pixel, 255 where the shape covers
 * the pixel wholly. Polygon outlines, built in or registered, are given in a unit box with y down
 * and filled row by row; the other shapes are computed from each pixel centre's distance to the
 * edge. An upright shape fills its whole bitmap, while a turned one has its points mapped into the
 * bitmap's unit box first and then goes through the same polygon fill. Coverage stays in floats
 * until it is stored, so engraved parts can scale it before rounding.
 */
#include "engine/sdl/SdlShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace beatfall {
namespace {

using Polygon = SdlShapeRaster::Polygon;
// Sub-rows sampled per pixel row. Coverage is exact along x but comes in quarters along y.
constexpr int kSubRows = 4;

float coverageOf(float signedDistance) { return std::clamp(0.5F - signedDistance, 0.0F, 1.0F); }

std::uint8_t toByte(float coverage) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(coverage, 0.0F, 1.0F) * 255.0F));
}

// Distance from a point to an axis-aligned ellipse, approximated by scaling: exact for circles, close enough
// for the slightly squashed circles of a stretched sprite.
float ellipseDistance(Vec2 point, Vec2 radii) {
    // No ellipse is left at such radii; the huge distance reads as coverage 0 and the division
    // below is avoided.
    if (radii.x <= 0 || radii.y <= 0) return 1e9F;
    Vec2 normalized{point.x / radii.x, point.y / radii.y};
    return (normalized.length() - 1.0F) * std::min(radii.x, radii.y);
}

// Symmetry folds the point into one quadrant, where q is its offset from the corner arc's centre.
// With half {10, 10} and radius 4, the point {10, 0} gives q {4, -6} and distance 4 + 0 - 4 = 0,
// on the edge.
float roundedBoxDistance(Vec2 point, Vec2 half, float radius) {
    Vec2 q{std::abs(point.x) - (half.x - radius), std::abs(point.y) - (half.y - radius)};
    Vec2 outside{std::max(q.x, 0.0F), std::max(q.y, 0.0F)};
    return outside.length() + std::min(std::max(q.x, q.y), 0.0F) - radius;
}

Polygon rectangle(float left, float top, float right, float bottom) {
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

std::map<Shape, std::vector<Polygon>> makeOutlines() {
    std::map<Shape, std::vector<Polygon>> outlines;
    outlines[Shape::Triangle] = {{{0.5F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}}};
    outlines[Shape::PlayIcon] = {{{0.2F, 0.1F}, {0.9F, 0.5F}, {0.2F, 0.9F}}};
    outlines[Shape::PauseIcon] = {rectangle(0.2F, 0.1F, 0.42F, 0.9F), rectangle(0.58F, 0.1F, 0.8F, 0.9F)};
    return outlines;
}

// Shoelace sum; polygonCoverage uses only its sign, which tells which way round the points run.
float signedArea(const Polygon& polygon) {
    float area = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// Adds the share of each pixel of a row that the span [from, to) covers, weighted by one sub-row.
void addSpan(std::vector<float>& row, float from, float to, float weight) {
    auto width = static_cast<float>(row.size());
    from = std::clamp(from, 0.0F, width);
    to = std::clamp(to, 0.0F, width);
    if (to <= from) return;
    auto first = static_cast<std::size_t>(from);
    auto last = static_cast<std::size_t>(std::min(to, width - 1e-4F));
    if (first == last) {
        row[first] += (to - from) * weight;
        return;
    }
    // A span from 1.25 to 3.5 with weight 0.25 adds 0.1875 to pixel 1, 0.25 to pixel 2 and 0.125
    // to pixel 3.
    row[first] += (static_cast<float>(first + 1) - from) * weight;
    for (std::size_t x = first + 1; x < last; ++x) row[x] += weight;
    row[last] += (to - static_cast<float>(last)) * weight;
}

}  // namespace

std::size_t ShapeKeyHash::operator()(const ShapeKey& key) const {
    std::size_t seed = std::hash<int>{}(static_cast<int>(key.shape)) ^ std::hash<std::string>{}(key.outline);
    for (int value : {key.width, key.height, key.cornerRadius, key.ringWidth}) {
        // Mixing in the shifted seed makes the order count, so that swapping width and height
        // generally changes the hash.
        seed ^= std::hash<int>{}(value) + 0x9E3779B97F4A7C15ULL + (seed << 6U) + (seed >> 2U);
    }
    return seed;
}

// An empty result means the shape has no built-in polygons, which sends rasterize to the distance
// shapes. The table is built on the first call and never changed, so the returned reference stays
// valid.
const std::vector<SdlShapeRaster::Polygon>& SdlShapeRaster::outline(Shape shape) {
    static const std::map<Shape, std::vector<Polygon>> outlines = makeOutlines();
    static const std::vector<Polygon> none;
    auto found = outlines.find(shape);
    return found == outlines.end() ? none : found->second;
}

ShapeBitmap SdlShapeRaster::rasterize(const ShapeKey& key, const ShapeOutline* registered) {
    ShapeBitmap bitmap;
    bitmap.width = std::max(key.width, 1);
    bitmap.height = std::max(key.height, 1);
    bitmap.coverage.assign(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height), 0);
    if (key.shape == Shape::Outline) {
        // Without a registered outline the bitmap keeps its size and stays wholly transparent.
        if (registered != nullptr) fillOutline(*registered, bitmap);
        return bitmap;
    }
    const std::vector<Polygon>& polygons = outline(key.shape);
    if (polygons.empty()) {
        fillDistanceShape(key, bitmap);
    } else {
        store(polygonCoverage(polygons, bitmap.width, bitmap.height), bitmap);
    }
    return bitmap;
}

ShapeBitmap SdlShapeRaster::rasterizeTurned(Shape shape, const ShapeOutline* registered, const ShapeTurn& turn) {
    ShapeBitmap bitmap;
    const std::vector<Polygon>& contours = shape == Shape::Outline && registered != nullptr ? registered->contours
                                                                                             : outline(shape);
    // Shapes without polygons, such as circles, return here before any size is set. So does
    // Shape::Outline with a null outline, which is why `registered` can be dereferenced below.
    if (contours.empty()) return bitmap;
    bitmap.width = std::max(turn.bitmapWidth, 1);
    bitmap.height = std::max(turn.bitmapHeight, 1);
    bitmap.coverage.assign(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height), 0);
    const float radians = turn.degrees * std::numbers::pi_v<float> / 180.0F;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const float mirrorX = turn.mirrorX ? -1.0F : 1.0F;
    const float mirrorY = turn.mirrorY ? -1.0F : 1.0F;
    // From the shape's unit box to the bitmap's, as coverage reads it: turned clockwise about the centre with y down.
    const auto place = [&](const std::vector<Polygon>& polygons) {
        std::vector<Polygon> placed = polygons;
        for (Polygon& polygon : placed) {
            for (Vec2& point : polygon) {
                // Mirroring comes before turning. For a 40 by 20 shape turned 90 degrees about
                // {15, 25} in a 30 by 50 bitmap, the point {1, 0.5} becomes {20, 0}, lands on
                // pixel {15, 45} and is stored as {0.5, 0.9}.
                const float x = (point.x - 0.5F) * turn.width * mirrorX;
                const float y = (point.y - 0.5F) * turn.height * mirrorY;
                point = {(turn.centre.x + x * cosine - y * sine) / static_cast<float>(bitmap.width),
                         (turn.centre.y + x * sine + y * cosine) / static_cast<float>(bitmap.height)};
            }
        }
        return placed;
    };
    if (shape == Shape::Outline) {
        // The engraved parts take the same placement as the contours, or they would drift from
        // them.
        fillOutline(place(contours), place(registered->engraved), registered->engravedCoverage, bitmap);
    } else {
        store(polygonCoverage(place(contours), bitmap.width, bitmap.height), bitmap);
    }
    return bitmap;
}

void SdlShapeRaster::fillOutline(const ShapeOutline& registered, ShapeBitmap& bitmap) {
    fillOutline(registered.contours, registered.engraved, registered.engravedCoverage, bitmap);
}

void SdlShapeRaster::fillOutline(const std::vector<Polygon>& contours, const std::vector<Polygon>& engravedParts,
                                 float engravedCoverage, ShapeBitmap& bitmap) {
    std::vector<float> cover = polygonCoverage(contours, bitmap.width, bitmap.height);
    if (!engravedParts.empty()) {
        const std::vector<float> engraved = polygonCoverage(engravedParts, bitmap.width, bitmap.height);
        const float lightened = 1.0F - std::clamp(engravedCoverage, 0.0F, 1.0F);
        // With an engraved coverage of 0.25, a wholly engraved pixel keeps a quarter of its cover
        // and a half engraved one 0.625. Multiplying means engraving outside the contours adds
        // nothing.
        for (std::size_t i = 0; i < cover.size(); ++i) cover[i] *= 1.0F - lightened * std::min(engraved[i], 1.0F);
    }
    store(cover, bitmap);
}

void SdlShapeRaster::store(const std::vector<float>& cover, ShapeBitmap& bitmap) {
    for (std::size_t i = 0; i < cover.size(); ++i) bitmap.coverage[i] = toByte(cover[i]);
}

void SdlShapeRaster::fillDistanceShape(const ShapeKey& key, ShapeBitmap& bitmap) {
    const Vec2 half{static_cast<float>(bitmap.width) / 2, static_cast<float>(bitmap.height) / 2};
    // A radius larger than the shorter half side is cut to it, so a 40 by 20 box asked for 50 gets
    // 10 and round ends.
    const float radius = std::clamp(static_cast<float>(key.cornerRadius), 0.0F, std::min(half.x, half.y));
    const auto ring = static_cast<float>(std::max(key.ringWidth, 1));
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const Vec2 point{static_cast<float>(x) + 0.5F - half.x, static_cast<float>(y) + 0.5F - half.y};
            // Shapes without a case below keep full coverage and fill the bitmap.
            float coverage = 1;
            switch (key.shape) {
                case Shape::RoundedRect: coverage = coverageOf(roundedBoxDistance(point, half, radius)); break;
                case Shape::Circle: coverage = coverageOf(ellipseDistance(point, half)); break;
                case Shape::Ring:
                    // The disc minus its hole. A ring as thick as the half size leaves the hole no
                    // radius, so the disc is solid.
                    coverage = coverageOf(ellipseDistance(point, half)) *
                               (1.0F - coverageOf(ellipseDistance(point, {half.x - ring, half.y - ring})));
                    break;
                default: break;
            }
            bitmap.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) +
                            static_cast<std::size_t>(x)] = toByte(coverage);
        }
    }
}

std::vector<float> SdlShapeRaster::polygonCoverage(const std::vector<Polygon>& polygons, int pixelsWide,
                                                   int pixelsHigh) {
    struct Crossing {
        float x;
        int winding;
    };
    const auto width = static_cast<float>(pixelsWide);
    const auto height = static_cast<float>(pixelsHigh);
    std::vector<float> cover(static_cast<std::size_t>(pixelsWide) * static_cast<std::size_t>(pixelsHigh));
    std::vector<float> row(static_cast<std::size_t>(pixelsWide));
    std::vector<Crossing> crossings;
    for (int y = 0; y < pixelsHigh; ++y) {
        std::fill(row.begin(), row.end(), 0.0F);
        for (int sub = 0; sub < kSubRows; ++sub) {
            // The middle of the sub-row in unit coordinates: row 2 of 10, sub-row 0, samples at
            // 0.2125.
            const float sampleY = (static_cast<float>(y) + (static_cast<float>(sub) + 0.5F) / kSubRows) / height;
            crossings.clear();
            for (const Polygon& polygon : polygons) {
                // Every outline counts the same way round, so that overlapping parts unite instead of cancelling.
                const int orientation = signedArea(polygon) >= 0 ? 1 : -1;
                for (std::size_t i = 0; i < polygon.size(); ++i) {
                    const Vec2& a = polygon[i];
                    const Vec2& b = polygon[(i + 1) % polygon.size()];
                    // Counting a point exactly on the sample line as above it keeps a vertex
                    // shared by two edges from being counted twice in passing. It also skips level
                    // edges, so the division below never has a zero divisor.
                    if ((a.y <= sampleY) == (b.y <= sampleY)) continue;
                    const float x = a.x + (sampleY - a.y) * (b.x - a.x) / (b.y - a.y);
                    crossings.push_back({x * width, (b.y > a.y ? 1 : -1) * orientation});
                }
            }
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& left, const Crossing& right) { return left.x < right.x; });
            int winding = 0;
            float spanStart = 0;
            for (const Crossing& crossing : crossings) {
                const int before = winding;
                winding += crossing.winding;
                // A span lasts while the winding is not zero. Boxes from 0 to 4 and from 2 to 6
                // wind 1, 2, 1, 0 and give one span from 0 to 6, so the overlap is not added
                // twice.
                if (before == 0 && winding != 0) spanStart = crossing.x;
                if (before != 0 && winding == 0) addSpan(row, spanStart, crossing.x, 1.0F / kSubRows);
            }
        }
        std::copy(row.begin(), row.end(),
                  cover.begin() + static_cast<std::ptrdiff_t>(y) * static_cast<std::ptrdiff_t>(pixelsWide));
    }
    return cover;
}

}  // namespace beatfall
