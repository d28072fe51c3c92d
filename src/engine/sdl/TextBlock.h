#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sdl/PixelRect.h"
#include "engine/sdl/TextStyle.h"

namespace beatfall {

// One glyph where it is drawn: its origin on the baseline, in pixels from the block's top-left corner.
struct PlacedGlyph {
    unsigned glyphId = 0;
    FontFace face = FontFace::ArabicRegular;
    float x = 0;
    float y = 0;
    std::uint32_t cluster = 0;  // byte offset in TextBlock::text of the first character this glyph draws
    std::size_t line = 0;

    // Glyphs are drawn on whole pixels: hinted outlines look sharpest there.
    int pixelX() const { return static_cast<int>(std::lround(x)); }
    int pixelY() const { return static_cast<int>(std::lround(y)); }
};

struct TextLine {
    std::size_t firstGlyph = 0;  // the line's glyphs are glyphs[firstGlyph, firstGlyph + glyphCount), left to right
    std::size_t glyphCount = 0;
    std::size_t textBegin = 0;  // the line's bytes in TextBlock::text
    std::size_t textEnd = 0;
    float x = 0;  // left edge after alignment
    float baseline = 0;
    float width = 0;
    bool rightToLeft = false;
};

// A laid-out label: glyphs in drawing order, lines top to bottom, the box they fill and the pixels with ink.
struct TextBlock {
    std::string text;  // the text laid out (malformed UTF-8 already replaced)
    TextStyle style;
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0;
    float height = 0;
    PixelRect inkBounds;  // may reach outside [0,width)x[0,height): descenders, marks, overhanging strokes
};

}  // namespace beatfall
