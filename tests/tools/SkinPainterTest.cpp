// The circle skins' painter: exact coverage, holes, and fifteen round pictures written as PNG.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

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

// The colour at a point of the unit box.
struct Texel {
    int r, g, b, a;
};
Texel texelAt(const SkinCanvas& canvas, Vec2 at) {
    const auto x = static_cast<std::size_t>(at.x * static_cast<float>(canvas.size()));
    const auto y = static_cast<std::size_t>(at.y * static_cast<float>(canvas.size()));
    const std::vector<unsigned char> pixels = canvas.rgba8();
    const std::size_t i = (y * static_cast<std::size_t>(canvas.size()) + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

// The two car skins keep their names but are our own art: the star skin's points are four, not a three-pointed star;
// the wheel skin has no blue and white quarters, and its tyre is dark all round.
TEST(SkinDesigns, TheCarSkinsAreAStarAndAWheelOfOurOwn) {
    constexpr Vec2 kCentre{0.5F, 0.5F};
    SkinCanvas star(192);
    ASSERT_TRUE(SkinDesigns::paint(11, star));
    int lobes = 0;
    bool wasLit = false;
    for (int step = 0; step <= 360; ++step) {
        const float angle = static_cast<float>(step) * std::numbers::pi_v<float> / 180;
        const Texel texel = texelAt(star, SkinShapes::onCircle(kCentre, 0.27F, angle));
        const bool lit = texel.r < 125;  // the shaded half of a point: the silver face is lighter all round
        if (lit && !wasLit) ++lobes;
        wasLit = lit;
    }
    EXPECT_EQ(lobes, 4) << "the long points of the sparkle, each with its shaded half";

    SkinCanvas wheel(192);
    ASSERT_TRUE(SkinDesigns::paint(12, wheel));
    for (int step = 0; step < 72; ++step) {
        const float angle = static_cast<float>(step) * std::numbers::pi_v<float> / 36;
        for (const float radius : {0.15F, 0.25F}) {
            const Texel texel = texelAt(wheel, SkinShapes::onCircle(kCentre, radius, angle));
            EXPECT_FALSE(texel.b > texel.r + 60) << "no blue at " << step * 5 << " degrees, radius " << radius;
        }
        const Texel tyre = texelAt(wheel, SkinShapes::onCircle(kCentre, 0.4F, angle));
        EXPECT_LT(tyre.r + tyre.g + tyre.b, 3 * 110) << "the tyre at " << step * 5 << " degrees";
    }
}

}  // namespace
}  // namespace beatfall
