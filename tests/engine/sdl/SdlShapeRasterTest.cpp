#include <gtest/gtest.h>

#include <algorithm>

#include "engine/sdl/SdlShapeRaster.h"
#include "engine/sdl/SdlShapeTextures.h"

namespace beatfall {
namespace {

struct Probe {
    Shape shape;
    float x;  // a point of the unit box, x right and y down
    float y;
    int low;  // the coverage there, inclusive bounds
    int high;
    const char* what;
};

// Points inside, outside and on the features that make each shape recognisable, on a 64-pixel raster.
const Probe kProbes[] = {
    {Shape::Circle, 0.5F, 0.5F, 255, 255, "centre"},
    {Shape::Circle, 0.03F, 0.03F, 0, 0, "box corner"},
    {Shape::Ring, 0.5F, 0.5F, 0, 0, "hollow middle"},
    {Shape::Ring, 0.5F, 0.05F, 250, 255, "on the stroke"},
    {Shape::RoundedRect, 0.01F, 0.01F, 0, 0, "rounded-off corner"},
    {Shape::RoundedRect, 0.5F, 0.01F, 250, 255, "straight edge"},
    {Shape::PauseIcon, 0.5F, 0.5F, 0, 0, "gap between bars"},
    {Shape::PauseIcon, 0.3F, 0.5F, 255, 255, "left bar"},
    {Shape::PlayIcon, 0.3F, 0.5F, 255, 255, "body"},
    {Shape::PlayIcon, 0.8F, 0.2F, 0, 0, "beside the tip"},
    {Shape::Triangle, 0.5F, 0.9F, 255, 255, "base"},
    {Shape::Triangle, 0.1F, 0.1F, 0, 0, "beside the apex"},
};

TEST(SdlShapeRasterTest, ShapesCoverTheirFeaturesAndLeaveTheirGaps) {
    for (const Probe& probe : kProbes) {
        const ShapeBitmap bitmap = SdlShapeRaster::rasterize({probe.shape, 64, 64, 16, 6});
        const int coverage = bitmap.at(static_cast<int>(probe.x * 64), static_cast<int>(probe.y * 64));
        EXPECT_GE(coverage, probe.low) << static_cast<int>(probe.shape) << " " << probe.what;
        EXPECT_LE(coverage, probe.high) << static_cast<int>(probe.shape) << " " << probe.what;
    }
}

TEST(SdlShapeRasterTest, EdgesAreAntiAliased) {
    for (Shape shape : {Shape::Circle, Shape::Triangle, Shape::PlayIcon}) {
        const ShapeBitmap bitmap = SdlShapeRaster::rasterize({shape, 64, 64, 0, 0});
        int partial = 0;
        for (std::uint8_t value : bitmap.coverage) partial += value > 10 && value < 245 ? 1 : 0;
        EXPECT_GT(partial, 40) << static_cast<int>(shape);
    }
}

TEST(SdlShapeRasterTest, OutlinesUniteTheirContoursCutHolesAndLightenEngravings) {
    // A bar across a square, a square hole in the square's right half, and an engraved band along its bottom.
    ShapeOutline outline;
    outline.contours = {{{0.1F, 0.1F},
                         {0.9F, 0.1F},
                         {0.9F, 0.9F},
                         {0.1F, 0.9F},
                         {0.1F, 0.25F},
                         {0.7F, 0.25F},  // a seam into the hole, which runs the other way round
                         {0.7F, 0.35F},
                         {0.8F, 0.35F},
                         {0.8F, 0.15F},
                         {0.7F, 0.15F},
                         {0.7F, 0.25F},
                         {0.1F, 0.25F}},
                        {{0.0F, 0.4F}, {1.0F, 0.4F}, {1.0F, 0.6F}, {0.0F, 0.6F}}};
    outline.engraved = {{{0.1F, 0.75F}, {0.9F, 0.75F}, {0.9F, 0.85F}, {0.1F, 0.85F}}};
    outline.engravedCoverage = 0.4F;
    const ShapeBitmap bitmap = SdlShapeRaster::rasterize({Shape::Outline, 100, 100, 0, 0, "test"}, &outline);
    const std::pair<Vec2, int> probes[] = {
        {{0.5F, 0.2F}, 255},   // the square
        {{0.03F, 0.5F}, 255},  // the bar beyond the square: contours unite
        {{0.03F, 0.2F}, 0},    // beside the square
        {{0.75F, 0.3F}, 0},    // the hole, wound the other way round
        {{0.5F, 0.8F}, 102},   // the engraving keeps 0.4 of the cover
    };
    for (const auto& [point, expected] : probes) {
        EXPECT_NEAR(bitmap.at(static_cast<int>(point.x * 100), static_cast<int>(point.y * 100)), expected, 1)
            << point.x << "," << point.y;
    }
    int partial = 0;
    for (std::uint8_t value : SdlShapeRaster::rasterize({Shape::Outline, 37, 37, 0, 0, "test"}, &outline).coverage) {
        partial += value > 10 && value < 245 ? 1 : 0;
    }
    EXPECT_GT(partial, 20) << "edges off the pixel grid are anti-aliased";
    EXPECT_TRUE(std::ranges::all_of(SdlShapeRaster::rasterize({Shape::Outline, 8, 8, 0, 0, "gone"}).coverage,
                                    [](std::uint8_t value) { return value == 0; }))
        << "an outline not found draws nothing";
}

TEST(SdlShapeTexturesTest, RasterSizesGrowInSmallStepsAndStopAtTheLimit) {
    const std::pair<float, int> cases[] = {{0.2F, 1},  {10, 10},   {31.5F, 32}, {33, 34},
                                           {100, 100}, {101, 104}, {700, 704},  {5000, 1024}};
    for (auto [pixels, expected] : cases) EXPECT_EQ(SdlShapeTextures::rasterSize(pixels), expected) << pixels;
    // Only the shapes with a corner or a stroke keep them in their key, so equal looks share a texture.
    EXPECT_EQ(SdlShapeTextures::keyFor(Shape::Circle, 50, 50, 8, 3),
              SdlShapeTextures::keyFor(Shape::Circle, 50, 50, 0, 0));
    EXPECT_EQ(SdlShapeTextures::keyFor(Shape::RoundedRect, 50, 50, 8, 3).cornerRadius, 8);
    EXPECT_EQ(SdlShapeTextures::keyFor(Shape::Circle, 50, 50, 0, 0, "star").outline, "");
    EXPECT_NE(SdlShapeTextures::keyFor(Shape::Outline, 50, 50, 0, 0, "star"),
              SdlShapeTextures::keyFor(Shape::Outline, 50, 50, 0, 0, "heart"));
}

// The wholly covered middle of a shape: every pixel in it is covered, a rounded box's is all of it but bands by
// its corners, and a ring has none.
TEST(SdlShapeTexturesTest, TheSolidMiddleIsWhollyCoveredAndAsLargeAsTheShapeAllows) {
    const auto whollyCovered = [](const ShapeBitmap& bitmap, const PixelRect& solid) {
        for (int y = solid.top; y < solid.bottom; ++y) {
            for (int x = solid.left; x < solid.right; ++x) {
                if (bitmap.at(x, y) != 255) return false;
            }
        }
        return true;
    };
    const ShapeBitmap box = SdlShapeRaster::rasterize(ShapeKey{Shape::RoundedRect, 400, 300, 30, 0, {}});
    const PixelRect boxMiddle = SdlShapeTextures::solidInside(box);
    EXPECT_TRUE(whollyCovered(box, boxMiddle));
    EXPECT_GE(boxMiddle.width() * boxMiddle.height(), 400 * 300 * 85 / 100) << "all but the corners' bands";

    const ShapeBitmap circle = SdlShapeRaster::rasterize(ShapeKey{Shape::Circle, 200, 200, 0, 0, {}});
    const PixelRect circleMiddle = SdlShapeTextures::solidInside(circle);
    EXPECT_TRUE(whollyCovered(circle, circleMiddle));
    EXPECT_GE(circleMiddle.width() * circleMiddle.height(), 200 * 200 * 45 / 100) << "about the inscribed square";

    const ShapeBitmap ring = SdlShapeRaster::rasterize(ShapeKey{Shape::Ring, 200, 200, 0, 20, {}});
    EXPECT_TRUE(SdlShapeTextures::solidInside(ring).empty());
}

// A shape rasterised turned by a quarter or half turn (and mirrored) holds the upright raster's pixels moved where
// that turn takes them, whatever shape it is, so the turned wheel looks as the upright one does.
TEST(SdlShapeRasterTest, TurnedShapesAreTheUprightRasterTurned) {
    ShapeOutline flag;
    flag.contours = {{{0.0F, 0.0F}, {1.0F, 0.3F}, {0.2F, 1.0F}}};
    flag.engraved = {{{0.1F, 0.1F}, {0.5F, 0.1F}, {0.5F, 0.5F}, {0.1F, 0.5F}}};
    struct Case {
        float degrees;
        bool mirrorX;
        int (*sourceX)(int x, int y, int w, int h);  // which upright pixel lands at (x, y) of the turned one
        int (*sourceY)(int x, int y, int w, int h);
    };
    const Case cases[] = {
        {0, false, [](int x, int, int, int) { return x; }, [](int, int y, int, int) { return y; }},
        {90, false, [](int, int y, int, int) { return y; }, [](int x, int, int, int h) { return h - 1 - x; }},
        {180, false, [](int x, int, int w, int) { return w - 1 - x; }, [](int, int y, int, int h) { return h - 1 - y; }},
        {270, false, [](int, int y, int w, int) { return w - 1 - y; }, [](int x, int, int, int) { return x; }},
        {0, true, [](int x, int, int w, int) { return w - 1 - x; }, [](int, int y, int, int) { return y; }},
    };
    constexpr int kWide = 24;
    constexpr int kHigh = 40;
    for (const Shape shape : {Shape::Triangle, Shape::PlayIcon, Shape::Outline}) {
        const ShapeOutline* outline = shape == Shape::Outline ? &flag : nullptr;
        const ShapeBitmap upright = SdlShapeRaster::rasterize({shape, kWide, kHigh, 0, 0}, outline);
        for (const Case& turnCase : cases) {
            const bool across = static_cast<int>(turnCase.degrees) % 180 != 0;
            ShapeTurn turn;
            turn.width = kWide;
            turn.height = kHigh;
            turn.degrees = turnCase.degrees;
            turn.mirrorX = turnCase.mirrorX;
            turn.bitmapWidth = across ? kHigh : kWide;
            turn.bitmapHeight = across ? kWide : kHigh;
            turn.centre = {static_cast<float>(turn.bitmapWidth) / 2, static_cast<float>(turn.bitmapHeight) / 2};
            const ShapeBitmap turned = SdlShapeRaster::rasterizeTurned(shape, outline, turn);
            ASSERT_EQ(turned.width, turn.bitmapWidth);
            ASSERT_EQ(turned.height, turn.bitmapHeight);
            int worst = 0;
            int covered = 0;
            for (int y = 0; y < turned.height; ++y) {
                for (int x = 0; x < turned.width; ++x) {
                    const int wanted = upright.at(turnCase.sourceX(x, y, kWide, kHigh),
                                                  turnCase.sourceY(x, y, kWide, kHigh));
                    worst = std::max(worst, std::abs(turned.at(x, y) - wanted));
                    covered += turned.at(x, y) > 0 ? 1 : 0;
                }
            }
            // Sub-rows sample across the turned rows rather than along them: edges differ by a little coverage.
            EXPECT_LE(worst, 64) << static_cast<int>(shape) << " at " << turnCase.degrees << " mirrored "
                                 << turnCase.mirrorX;
            EXPECT_GT(covered, kWide * kHigh / 5) << static_cast<int>(shape);
        }
    }
    EXPECT_TRUE(SdlShapeRaster::rasterizeTurned(Shape::Circle, nullptr, ShapeTurn{}).coverage.empty());
}

}  // namespace
}  // namespace beatfall
