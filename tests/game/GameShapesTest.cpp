/*
 * Draws the game's icons from their registered outlines into 64 by 64 bitmaps and checks the
 * coverage at chosen points. A table of probes drives the first test, which looks an outline up by
 * name, rasterizes it and compares one pixel with the probe's bounds. The second test checks that
 * a sprite carries the outline name and size it was asked for.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/ShapeOutlines.h"
#include "engine/sdl/SdlShapeRaster.h"
#include "game/GameShapes.h"

namespace beatfall {
namespace {

// Equal bounds ask for one exact value, as 0 to 0 in a gap; the coin's ring allows 100 to 170.
struct Probe {
    std::string_view icon;
    float x;  // a point of the unit box, x right and y down
    float y;
    int low;  // the coverage there, inclusive bounds
    int high;
    const char* what;
};

// Points inside, outside and on the features that make each icon recognisable, on a 64-pixel raster.
const Probe kProbes[] = {
    {GameShapes::kCoin, 0.5F, 0.5F, 250, 255, "face"},
    {GameShapes::kCoin, 0.5F + 0.36F, 0.5F, 100, 170, "engraved ring"},
    {GameShapes::kCoin, 0.03F, 0.03F, 0, 0, "box corner"},
    {GameShapes::kStar, 0.5F, 0.5F, 255, 255, "centre"},
    {GameShapes::kStar, 0.5F, 0.12F, 250, 255, "top point"},
    {GameShapes::kStar, 0.1F, 0.1F, 0, 0, "between points"},
    {GameShapes::kHeart, 0.5F, 0.6F, 255, 255, "centre"},
    {GameShapes::kHeart, 0.5F, 0.08F, 0, 0, "notch between the lobes"},
    {GameShapes::kCup, 0.5F, 0.54F, 255, 255, "where bowl and stem overlap"},
    {GameShapes::kCup, 0.11F, 0.27F, 200, 255, "handle"},
    {GameShapes::kCup, 0.17F, 0.27F, 0, 0, "hole of the handle"},
    {GameShapes::kCrown, 0.5F, 0.89F, 255, 255, "band"},
    {GameShapes::kCrown, 0.4F, 0.2F, 0, 0, "between the points"},
    {GameShapes::kDiamond, 0.5F, 0.4F, 255, 255, "centre"},
    {GameShapes::kDiamond, 0.1F, 0.8F, 0, 0, "below the girdle"},
};

TEST(GameShapesTest, IconsCoverTheirFeaturesAndLeaveTheirGaps) {
    ShapeOutlines outlines;
    GameShapes::registerIn(outlines);
    for (const Probe& probe : kProbes) {
        SCOPED_TRACE(std::string(probe.icon) + " " + probe.what);
        const ShapeOutline* outline = outlines.find(probe.icon);
        // Stops the whole test on a missing outline, since the rasterizer gets this pointer next.
        ASSERT_NE(outline, nullptr);
        const ShapeBitmap bitmap =
            SdlShapeRaster::rasterize({Shape::Outline, 64, 64, 0, 0, std::string(probe.icon)}, outline);
        // The cast cuts the fraction off, so 0.5 reads pixel 32 and 0.03 reads pixel 1. A
        // coordinate has to stay below 1.0, which would give 64, one past the last pixel.
        const int coverage = bitmap.at(static_cast<int>(probe.x * 64), static_cast<int>(probe.y * 64));
        EXPECT_GE(coverage, probe.low);
        EXPECT_LE(coverage, probe.high);
    }
}

TEST(GameShapesTest, SpritesNameTheirRegisteredIcon) {
    const Sprite sprite = GameShapes::sprite(GameShapes::kCup, {70, 74}, Color::black());
    EXPECT_EQ(sprite.shape, Shape::Outline);
    EXPECT_EQ(sprite.outline, "cup");
    EXPECT_EQ(sprite.size, (Vec2{70, 74}));
}

}  // namespace
}  // namespace beatfall
