#include <gtest/gtest.h>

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
    {Shape::Coin, 0.5F, 0.5F, 250, 255, "face"},
    {Shape::Coin, 0.5F + 0.36F, 0.5F, 100, 170, "engraved ring"},
    {Shape::Star, 0.5F, 0.5F, 255, 255, "centre"},
    {Shape::Star, 0.5F, 0.12F, 250, 255, "top point"},
    {Shape::Star, 0.1F, 0.1F, 0, 0, "between points"},
    {Shape::PauseIcon, 0.5F, 0.5F, 0, 0, "gap between bars"},
    {Shape::PauseIcon, 0.3F, 0.5F, 255, 255, "left bar"},
    {Shape::PlayIcon, 0.3F, 0.5F, 255, 255, "body"},
    {Shape::PlayIcon, 0.8F, 0.2F, 0, 0, "beside the tip"},
    {Shape::Heart, 0.5F, 0.6F, 255, 255, "centre"},
    {Shape::Heart, 0.5F, 0.08F, 0, 0, "notch between the lobes"},
    {Shape::Cup, 0.5F, 0.54F, 255, 255, "where bowl and stem overlap"},
    {Shape::Cup, 0.11F, 0.27F, 200, 255, "handle"},
    {Shape::Cup, 0.17F, 0.27F, 0, 0, "hole of the handle"},
    {Shape::Crown, 0.5F, 0.89F, 255, 255, "band"},
    {Shape::Crown, 0.4F, 0.2F, 0, 0, "between the points"},
    {Shape::Diamond, 0.5F, 0.4F, 255, 255, "centre"},
    {Shape::Diamond, 0.1F, 0.8F, 0, 0, "below the girdle"},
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
    for (Shape shape : {Shape::Circle, Shape::Star, Shape::Heart}) {
        const ShapeBitmap bitmap = SdlShapeRaster::rasterize({shape, 64, 64, 0, 0});
        int partial = 0;
        for (std::uint8_t value : bitmap.coverage) partial += value > 10 && value < 245 ? 1 : 0;
        EXPECT_GT(partial, 40) << static_cast<int>(shape);
    }
}

TEST(SdlShapeTexturesTest, RasterSizesGrowInSmallStepsAndStopAtTheLimit) {
    const std::pair<float, int> cases[] = {{0.2F, 1},  {10, 10},   {31.5F, 32}, {33, 34},
                                           {100, 100}, {101, 104}, {700, 704},  {5000, 1024}};
    for (auto [pixels, expected] : cases) EXPECT_EQ(SdlShapeTextures::rasterSize(pixels), expected) << pixels;
    // Only the shapes with a corner or a stroke keep them in their key, so equal looks share a texture.
    EXPECT_EQ(SdlShapeTextures::keyFor(Shape::Circle, 50, 50, 8, 3),
              SdlShapeTextures::keyFor(Shape::Circle, 50, 50, 0, 0));
    EXPECT_EQ(SdlShapeTextures::keyFor(Shape::RoundedRect, 50, 50, 8, 3).cornerRadius, 8);
}

}  // namespace
}  // namespace beatfall
