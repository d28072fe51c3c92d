#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/ScriptRanges.h"

namespace beatfall {

// A shaped glyph before it is placed: advances and offsets in pixels, y up as the shaper gives them.
struct ShapedGlyph {
    unsigned glyphId = 0;
    FontFace face = FontFace::ArabicRegular;
    float advance = 0;
    float offsetX = 0;
    float offsetY = 0;
    std::uint32_t cluster = 0;  // byte offset in the text passed to shapeLine
};

// Shapes one line with libraqm (FriBidi for the order, HarfBuzz for the joined letter forms): Persian letters
// in the Arabic face, Latin letters in the Latin face, digits and punctuation with the letters before them.
class TextShaper {
public:
    explicit TextShaper(FontLibrary& fonts) : fonts_(fonts) {}

    // Glyphs of text[begin, end) in visual order, left to right on screen. `direction` is the paragraph's:
    // Neutral lets the bidi algorithm decide (it settles on left to right, keeping "01:06:39" in order).
    std::vector<ShapedGlyph> shapeLine(std::string_view text, std::size_t begin, std::size_t end,
                                       ParagraphDirection direction, FontWeight weight, int pixelSize);

private:
    struct FaceRun {
        std::size_t begin;
        std::size_t end;
        FontFace face;
    };
    std::vector<FaceRun> faceRuns(std::string_view line, FontWeight weight) const;
    FontFace faceFor(char32_t codePoint, FontFace previous, FontWeight weight) const;

    FontLibrary& fonts_;
};

}  // namespace beatfall
