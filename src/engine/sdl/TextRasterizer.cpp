/*
 * Paints cached glyph coverage into one bitmap per label. The bitmap starts at zero and each glyph
 * is blended in at its rounded pixel, in block coordinates shifted by the bitmap's top-left
 * corner. The coloured version runs the same pass first and then expands each coverage byte to
 * four.
 */
#include "engine/sdl/TextRasterizer.h"

#include <algorithm>
#include <cmath>

namespace beatfall {
namespace {

// Clamps first, since a value beyond 0..1 would not fit the byte; 0.5 becomes 128.
std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0F, 1.0F) * 255.0F));
}

PixelRect blockArea(const TextBlock& block) {
    // Rounded up so a part pixel keeps its column or row: a width of 10.2 takes 11. Joining the
    // ink bounds can move left or top below zero.
    const PixelRect box{0, 0, static_cast<int>(std::ceil(block.width)), static_cast<int>(std::ceil(block.height))};
    return box.united(block.inkBounds);
}

}  // namespace

TextBitmap TextRasterizer::coverage(const TextBlock& block) {
    TextBitmap bitmap;
    bitmap.area = blockArea(block);
    bitmap.pixels.assign(static_cast<std::size_t>(bitmap.width()) * static_cast<std::size_t>(bitmap.height()), 0);
    for (const PlacedGlyph& glyph : block.glyphs) {
        const GlyphBitmap& source = glyphs_.glyph(glyph.face, block.style.pixelSize, glyph.glyphId);
        blend(source, glyph.pixelX(), glyph.pixelY(), bitmap);
    }
    return bitmap;
}

void TextRasterizer::blend(const GlyphBitmap& glyph, int originX, int originY, TextBitmap& target) {
    const PixelRect& area = target.area;
    const PixelRect placed{glyph.box.left + originX, glyph.box.top + originY, glyph.box.right + originX,
                           glyph.box.bottom + originY};
    // Clip once per glyph so the pixel loop has no tests in it.
    const int left = std::max(placed.left, area.left);
    const int right = std::min(placed.right, area.right);
    const int top = std::max(placed.top, area.top);
    const int bottom = std::min(placed.bottom, area.bottom);
    const auto sourceWidth = static_cast<std::size_t>(glyph.box.width());
    const auto targetWidth = static_cast<std::size_t>(area.width());
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* from = glyph.coverage.data() + static_cast<std::size_t>(y - placed.top) * sourceWidth +
                                   static_cast<std::size_t>(left - placed.left);
        std::uint8_t* to = target.pixels.data() + static_cast<std::size_t>(y - area.top) * targetWidth +
                           static_cast<std::size_t>(left - area.left);
        // Ink covers a share of what is still uncovered: 128 over 128 gives 256 - 64 = 192. The
        // result stays within 255, and full coverage on either side stays 255.
        for (int x = left; x < right; ++x, ++from, ++to) {
            const unsigned ink = *from;
            const unsigned below = *to;
            *to = static_cast<std::uint8_t>(ink + below - (ink * below + 127U) / 255U);
        }
    }
}

TextBitmap TextRasterizer::colored(const TextBlock& block, Color color) {
    const TextBitmap alpha = coverage(block);
    TextBitmap bitmap;
    bitmap.format = TextBitmap::Format::Rgba32;
    bitmap.area = alpha.area;
    bitmap.pixels.resize(alpha.pixels.size() * 4);
    const std::uint8_t red = toByte(color.r);
    const std::uint8_t green = toByte(color.g);
    const std::uint8_t blue = toByte(color.b);
    const float opacity = std::clamp(color.a, 0.0F, 1.0F);
    // The colour is written even where alpha is 0, so filtering at an edge does not mix in black.
    for (std::size_t i = 0; i < alpha.pixels.size(); ++i) {
        bitmap.pixels[i * 4] = red;
        bitmap.pixels[i * 4 + 1] = green;
        bitmap.pixels[i * 4 + 2] = blue;
        // Coverage 200 at opacity 0.5 becomes 100; the colour bytes are not scaled.
        bitmap.pixels[i * 4 + 3] =
            static_cast<std::uint8_t>(std::lround(static_cast<float>(alpha.pixels[i]) * opacity));
    }
    return bitmap;
}

}  // namespace beatfall
