/*
 * Lays out text, turns the resulting blocks into bitmaps and checks those against the blocks' own
 * measurements, against each other and against the number of glyphs rendered. Each test starts
 * with an empty glyph cache over fonts shared by the whole program, so the rendered counts begin
 * afresh. Layout and rasteriser must use the same cache, which TextKit arranges and the last test
 * wires by hand with a small one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/TextRasterizer.h"
#include "TextTestFonts.h"

namespace beatfall {
namespace {

using testing::TextKit;

// The pixels with any ink, found by scanning the bitmap.
PixelRect inkOf(const TextBitmap& bitmap) {
    PixelRect ink;
    // Scans in the bitmap's own coordinates, which may start below zero, so the result compares
    // directly with a block's inkBounds.
    for (int y = bitmap.area.top; y < bitmap.area.bottom; ++y) {
        for (int x = bitmap.area.left; x < bitmap.area.right; ++x) {
            // Right and bottom edges are exclusive: a single inked pixel at (3, 5) adds {3, 5, 4,
            // 6}.
            if (bitmap.alphaAt(x, y) != 0) ink = ink.united({x, y, x + 1, y + 1});
        }
    }
    return ink;
}

TEST(TextRasterizer, InkLiesExactlyWithinTheReportedBounds) {
    struct Case {
        std::string text;
        TextStyle style;
    };
    TextStyle wrapped;
    wrapped.pixelSize = 28;
    wrapped.wrapWidth = 220;
    wrapped.align = TextAlign::Right;
    TextStyle bold;
    bold.pixelSize = 64;
    bold.weight = FontWeight::Bold;
    const std::vector<Case> cases{
        {"داشتن 5 ستاره", TextStyle{}},
        {"01:06:39", bold},
        {"ژیلا پَرِ زرّین", bold},  // marks above and below, letters below the baseline
        {"۱ قلب رایگان و Level 12", wrapped},
    };
    TextKit kit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextBlock block = kit.layout.layOut(c.text, c.style);
        const TextBitmap bitmap = kit.rasterizer.coverage(block);
        // One element per pixel. A wrong size ends the test before inkOf reads across the whole
        // area.
        ASSERT_EQ(bitmap.pixels.size(), static_cast<std::size_t>(bitmap.width() * bitmap.height()));
        // The bitmap holds the block's box and all the ink, wherever it reaches.
        EXPECT_LE(bitmap.area.left, 0);
        EXPECT_LE(bitmap.area.top, 0);
        EXPECT_GE(bitmap.area.right, static_cast<int>(block.width));
        EXPECT_GE(bitmap.area.bottom, static_cast<int>(block.height));
        EXPECT_EQ(inkOf(bitmap), block.inkBounds);
    }
}

TEST(TextRasterizer, ColouredBitmapCarriesTheColourAndScalesCoverageByItsAlpha) {
    TextKit kit;
    const TextBlock block = kit.layout.layOut("ستاره", TextStyle{});
    const TextBitmap alpha = kit.rasterizer.coverage(block);
    const TextBitmap rgba = kit.rasterizer.colored(block, Color::rgb255(255, 200, 0, 0.5F));
    ASSERT_EQ(rgba.format, TextBitmap::Format::Rgba32);
    ASSERT_EQ(rgba.area, alpha.area);
    ASSERT_EQ(rgba.pixels.size(), alpha.pixels.size() * 4);
    int inked = 0;
    for (std::size_t i = 0; i < alpha.pixels.size(); ++i) {
        // The colour channels hold the full colour at every pixel, even where coverage is zero;
        // only the fourth channel is scaled.
        EXPECT_EQ(rgba.pixels[i * 4], 255);
        EXPECT_EQ(rgba.pixels[i * 4 + 1], 200);
        EXPECT_EQ(rgba.pixels[i * 4 + 2], 0);
        // The tolerance admits rounding either way: full coverage gives 255 / 2.0 = 127.5, so 127
        // and 128 both pass.
        EXPECT_NEAR(rgba.pixels[i * 4 + 3], alpha.pixels[i] / 2.0, 0.51);
        if (alpha.pixels[i] == 255) ++inked;
    }
    EXPECT_GT(inked, 20);  // solid strokes, not just faint edges
}

TEST(TextRasterizer, RepeatedLettersAreRenderedOnce) {
    TextKit kit;
    const TextBlock first = kit.layout.layOut("سه ستاره", TextStyle{});
    kit.rasterizer.coverage(first);
    const std::size_t rendered = kit.glyphs.glyphsRendered();
    ASSERT_GT(rendered, 0U);

    kit.rasterizer.coverage(kit.layout.layOut("سه ستاره", TextStyle{}));
    // Swapping whole words keeps each letter's neighbours within its word, so the same joined
    // forms are needed and no new glyph is rendered.
    kit.rasterizer.coverage(kit.layout.layOut("ستاره سه", TextStyle{}));
    EXPECT_EQ(kit.glyphs.glyphsRendered(), rendered);

    // Glyphs are cached per size, so the same letters at another size must be rendered again.
    TextStyle larger;
    larger.pixelSize = 50;
    kit.rasterizer.coverage(kit.layout.layOut("سه ستاره", larger));
    EXPECT_GT(kit.glyphs.glyphsRendered(), rendered);
}

TEST(TextRasterizer, FullGlyphCacheStartsOverAndStillDrawsTheSame) {
    // The text needs more than three different glyphs, so the cache has to drop some while this
    // one string is being processed.
    GlyphCache small(testing::textTestFonts(), 3);
    TextLayout layout(testing::textTestFonts(), small);
    TextRasterizer rasterizer(small);
    TextKit reference;
    const std::string text = "زمان باقی مانده";
    const TextBitmap bitmap = rasterizer.coverage(layout.layOut(text, TextStyle{}));
    EXPECT_LE(small.size(), 3U);
    EXPECT_EQ(bitmap.pixels, reference.rasterizer.coverage(reference.layout.layOut(text, TextStyle{})).pixels);
}

}  // namespace
}  // namespace beatfall
