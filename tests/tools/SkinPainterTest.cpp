// The circle skins' painter: exact coverage, holes, and fifteen round pictures written as PNG.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>

#include "skins/SkinCanvas.h"
#include "skins/SkinDesigns.h"
#include "skins/SkinShapes.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

// Alpha of a pixel, 0..255.
int alphaAt(const SkinCanvas& canvas, int x, int y) {
    return canvas.rgba8()[(static_cast<std::size_t>(y) * canvas.size() + x) * 4 + 3];
}

TEST(SkinCanvas, CoversEachPixelByTheShareOfItInsideTheShape) {
    SkinCanvas canvas(8);
    // From 2.25 px to 6 px across, the whole height.
    canvas.fill(SkinShapes::Contour{{2.25F / 8, 0}, {6.0F / 8, 0}, {6.0F / 8, 1}, {2.25F / 8, 1}},
                SkinPaint::solid(Color::rgb255(255, 0, 0)));
    EXPECT_EQ(alphaAt(canvas, 1, 4), 0);
    EXPECT_EQ(alphaAt(canvas, 2, 4), 191);  // three quarters
    EXPECT_EQ(alphaAt(canvas, 3, 4), 255);
    EXPECT_EQ(alphaAt(canvas, 5, 4), 255);
    EXPECT_EQ(alphaAt(canvas, 6, 4), 0);
    EXPECT_EQ(canvas.rgba8()[(4 * 8 + 2) * 4], 255) << "the colour itself is not darkened at the edge";
}

TEST(SkinCanvas, AContourRunTheOtherWayCutsAHoleAndOverlapsFillOnce) {
    SkinCanvas canvas(64);
    canvas.fill(SkinShapes::ring({0.5F, 0.5F}, 0.4F, 0.2F), SkinPaint::solid(Color::white()), 0.5F);
    EXPECT_EQ(alphaAt(canvas, 32, 32), 0) << "the hole";
    EXPECT_EQ(alphaAt(canvas, 32, 13), 128) << "the band, at half opacity";
    SkinCanvas strokes(64);
    // A bent stroke is a union of pieces: where they overlap it is still covered once.
    strokes.fill(SkinShapes::stroke({{0.2F, 0.5F}, {0.5F, 0.5F}, {0.5F, 0.2F}}, 0.1F), SkinPaint::solid(Color::white()),
                 0.5F);
    EXPECT_EQ(alphaAt(strokes, 32, 32), 128);
    EXPECT_EQ(alphaAt(strokes, 20, 32), 128);
}

TEST(SkinDesigns, FifteenRoundPicturesWrittenAsPng) {
    testing::TempDir folder;
    for (std::int32_t id = SkinDesigns::kFirst; id <= SkinDesigns::kLast; ++id) {
        SkinCanvas canvas(96);
        ASSERT_TRUE(SkinDesigns::paint(id, canvas));
        // Round: the corners stay clear, the disc is covered (a whole disc fills pi/4 of its box; the asteroid,
        // the fruit and the sun's rays a little less).
        EXPECT_EQ(alphaAt(canvas, 2, 2), 0) << id;
        EXPECT_EQ(alphaAt(canvas, 93, 93), 0) << id;
        EXPECT_GT(canvas.opaqueShare(), 0.45) << id;
        EXPECT_LT(canvas.opaqueShare(), 0.8) << id;
        const std::filesystem::path file = folder / ("skin" + std::to_string(id) + ".png");
        canvas.savePng(file);
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> read(IMG_Load(file.c_str()), &SDL_FreeSurface);
        ASSERT_TRUE(read) << IMG_GetError();
        EXPECT_EQ(read->w, 96);
    }
    SkinCanvas unknown(8);
    EXPECT_FALSE(SkinDesigns::paint(16, unknown));
    EXPECT_THROW(SkinCanvas(8).savePng("/proc/no/such/folder/skin.png"), std::runtime_error);
}

}  // namespace
}  // namespace beatfall
