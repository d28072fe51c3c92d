#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/sdl/GlyphCache.h"
#include "engine/sdl/TextBlock.h"
#include "engine/sdl/TextShaper.h"
#include "engine/sdl/TextStyle.h"

namespace beatfall {

// Lays out a label: shapes each paragraph, breaks it at spaces to fit the wrap width (the first words of a
// right-to-left paragraph on the right of the top line), aligns the lines and measures the ink.
class TextLayout {
public:
    TextLayout(FontLibrary& fonts, GlyphCache& glyphs) : fonts_(fonts), glyphs_(glyphs), shaper_(fonts) {}

    // Throws std::invalid_argument for a style that cannot be laid out (size outside 1..1024, negative wrap
    // width, line spacing not positive). Malformed UTF-8 is drawn as U+FFFD.
    TextBlock layOut(std::string_view text, const TextStyle& style);
    // How many labels were laid out, for caches that must not lay out twice.
    std::size_t layoutsDone() const { return layoutsDone_; }

private:
    struct Span {
        std::size_t begin;
        std::size_t end;
    };
    struct ShapedLine {
        Span span;
        ParagraphDirection direction;
        std::vector<ShapedGlyph> glyphs;
    };

    static void check(const TextStyle& style);
    static std::vector<Span> paragraphs(std::string_view text);
    static std::vector<Span> words(std::string_view text, Span paragraph);
    static float widthOf(const std::vector<ShapedGlyph>& glyphs);
    void shapeParagraph(std::string_view text, Span paragraph, const TextStyle& style, std::vector<ShapedLine>& out);
    void wrapParagraph(std::string_view text, Span paragraph, ParagraphDirection direction,
                       const std::vector<ShapedGlyph>& whole, const TextStyle& style, std::vector<ShapedLine>& out);
    void place(std::vector<ShapedLine>& lines, TextBlock& block);

    FontLibrary& fonts_;
    GlyphCache& glyphs_;
    TextShaper shaper_;
    std::size_t layoutsDone_ = 0;
};

}  // namespace beatfall
