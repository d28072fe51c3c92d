#pragma once

#include "engine/Color.h"
#include "engine/sdl/GlyphCache.h"
#include "engine/sdl/TextBitmap.h"
#include "engine/sdl/TextBlock.h"

namespace beatfall {

// Draws a laid-out label into a bitmap from the glyph cache. Overlapping glyphs (joined letters, vowel marks)
// combine as coverage over coverage, so a shared edge does not turn darker than either glyph.
class TextRasterizer {
public:
    explicit TextRasterizer(GlyphCache& glyphs) : glyphs_(glyphs) {}

    // 8-bit coverage: the renderer tints it with the label's colour.
    TextBitmap coverage(const TextBlock& block);
    // Coverage turned into one colour: every pixel has the colour, alpha = coverage × colour alpha.
    TextBitmap colored(const TextBlock& block, Color color);

private:
    static void blend(const GlyphBitmap& glyph, int originX, int originY, TextBitmap& target);

    GlyphCache& glyphs_;
};

}  // namespace beatfall
