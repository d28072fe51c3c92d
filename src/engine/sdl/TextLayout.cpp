/*
 * Turns a string and a style into placed glyphs. The text is cleaned first, split at newlines, and
 * each piece is shaped whole; a piece too wide for the wrap width is cut at spaces and its lines
 * are shaped again. Placement runs last, because alignment needs the widest line. Spans and
 * clusters are byte offsets into the cleaned text of the block, not into the caller's string, so
 * the two must not be mixed.
 */
#include "engine/sdl/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/sdl/Utf8Text.h"

namespace beatfall {

void TextLayout::check(const TextStyle& style) {
    if (style.pixelSize < 1 || style.pixelSize > FontLibrary::maximumPixelSize) {
        throw std::invalid_argument("text size " + std::to_string(style.pixelSize) + " px is outside 1.." +
                                    std::to_string(FontLibrary::maximumPixelSize));
    }
    if (style.wrapWidth < 0) {
        throw std::invalid_argument("text wrap width " + std::to_string(style.wrapWidth) + " px is negative");
    }
    // NaN <= 0 is false, so the comparison alone would let NaN through.
    if (!std::isfinite(style.lineSpacing) || style.lineSpacing <= 0) {
        throw std::invalid_argument("text line spacing must be a positive number");
    }
}

TextBlock TextLayout::layOut(std::string_view text, const TextStyle& style) {
    check(style);
    ++layoutsDone_;
    TextBlock block;
    block.text = Utf8Text::sanitized(text);
    block.style = style;
    std::vector<ShapedLine> lines;
    for (const Span& paragraph : paragraphs(block.text)) shapeParagraph(block.text, paragraph, style, lines);
    place(lines, block);
    return block;
}

std::vector<TextLayout::Span> TextLayout::paragraphs(std::string_view text) {
    std::vector<Span> spans;
    std::size_t begin = 0;
    // Returns at least one span: empty text gives {0, 0}, and "a\n" gives {0, 1} and {2, 2}, so a
    // trailing newline adds an empty line. place() relies on this when it subtracts one from the
    // line count.
    while (true) {
        const std::size_t breakAt = text.find('\n', begin);
        std::size_t end = breakAt == std::string_view::npos ? text.size() : breakAt;
        // Drops a carriage return before the break or at the end of the text; the test against
        // begin keeps an empty paragraph from reaching back into the one before.
        if (end > begin && text[end - 1] == '\r') --end;
        spans.push_back({begin, end});
        if (breakAt == std::string_view::npos) return spans;
        begin = breakAt + 1;
    }
}

std::vector<TextLayout::Span> TextLayout::words(std::string_view text, Span paragraph) {
    std::vector<Span> spans;
    std::size_t position = paragraph.begin;
    while (position < paragraph.end) {
        while (position < paragraph.end && text[position] == ' ') ++position;
        const std::size_t begin = position;
        while (position < paragraph.end && text[position] != ' ') ++position;
        if (position > begin) spans.push_back({begin, position});
    }
    return spans;
}

float TextLayout::widthOf(const std::vector<ShapedGlyph>& glyphs) {
    float width = 0;
    for (const ShapedGlyph& glyph : glyphs) width += glyph.advance;
    return width;
}

void TextLayout::shapeParagraph(std::string_view text, Span paragraph, const TextStyle& style,
                                std::vector<ShapedLine>& out) {
    const ParagraphDirection direction =
        ScriptRanges::paragraphDirection(text.substr(paragraph.begin, paragraph.end - paragraph.begin));
    std::vector<ShapedGlyph> whole =
        shaper_.shapeLine(text, paragraph.begin, paragraph.end, direction, style.weight, style.pixelSize);
    if (style.wrapWidth == 0 || widthOf(whole) <= static_cast<float>(style.wrapWidth)) {
        out.push_back({paragraph, direction, std::move(whole)});
        return;
    }
    wrapParagraph(text, paragraph, direction, whole, style, out);
}

void TextLayout::wrapParagraph(std::string_view text, Span paragraph, ParagraphDirection direction,
                               const std::vector<ShapedGlyph>& whole, const TextStyle& style,
                               std::vector<ShapedLine>& out) {
    const std::vector<Span> spans = words(text, paragraph);
    if (spans.empty()) {
        // With only spaces, the line keeps its height but gets no glyphs.
        out.push_back({paragraph, direction, {}});
        return;
    }
    // Widths of logical ranges come from the paragraph shaped once: each glyph's advance belongs to the byte its
    // cluster starts at, so a range's width is a difference of running sums.
    std::vector<float> widthBefore(paragraph.end - paragraph.begin + 1, 0.0F);
    // Stored one slot late so that, after summing, entry i is the width of the i bytes before it.
    // Advances of 5 at byte 0 and 3 at byte 2 become 0, 5, 5, 8, and bytes 2 to 3 measure 8 - 5 =
    // 3.
    for (const ShapedGlyph& glyph : whole) widthBefore[glyph.cluster - paragraph.begin + 1] += glyph.advance;
    for (std::size_t i = 1; i < widthBefore.size(); ++i) widthBefore[i] += widthBefore[i - 1];
    const auto logicalWidth = [&](std::size_t begin, std::size_t end) {
        return widthBefore[end - paragraph.begin] - widthBefore[begin - paragraph.begin];
    };
    // Every line of a paragraph keeps the paragraph's direction, even one that starts with a word of the other.
    const ParagraphDirection lineDirection =
        direction == ParagraphDirection::Neutral ? ParagraphDirection::LeftToRight : direction;
    const auto limit = static_cast<float>(style.wrapWidth);
    std::size_t first = 0;
    while (first < spans.size()) {
        // The first word is taken without measuring, so a word wider than the limit gets its own
        // line and the loop still advances.
        std::size_t last = first;
        while (last + 1 < spans.size() && logicalWidth(spans[first].begin, spans[last + 1].end) <= limit) ++last;
        std::vector<ShapedGlyph> glyphs =
            shaper_.shapeLine(text, spans[first].begin, spans[last].end, lineDirection, style.weight, style.pixelSize);
        // Shaping a line alone can differ by a kerning pair from the paragraph; give back words until it fits.
        while (last > first && widthOf(glyphs) > limit) {
            --last;
            glyphs = shaper_.shapeLine(text, spans[first].begin, spans[last].end, lineDirection, style.weight,
                                       style.pixelSize);
        }
        out.push_back({{spans[first].begin, spans[last].end}, lineDirection, std::move(glyphs)});
        first = last + 1;
    }
}

void TextLayout::place(std::vector<ShapedLine>& lines, TextBlock& block) {
    const TextStyle& style = block.style;
    // The Arabic face sets the line metrics even for Latin text, so spacing does not depend on the
    // script.
    const FontMetrics metrics = fonts_.metrics(FontLibrary::arabic(style.weight), style.pixelSize);
    const float lineAdvance = metrics.lineHeight * style.lineSpacing;
    // Starts at the wrap width, so short lines align within it; a word too wide to fit can still
    // widen the block.
    float blockWidth = static_cast<float>(style.wrapWidth);
    for (const ShapedLine& line : lines) blockWidth = std::max(blockWidth, widthOf(line.glyphs));
    block.width = blockWidth;
    // Line spacing counts only between lines: ascent 15, descent 5, advance 24 and three lines
    // give 20 + 48 = 68.
    block.height = metrics.ascent + metrics.descent + lineAdvance * static_cast<float>(lines.size() - 1);

    for (std::size_t index = 0; index < lines.size(); ++index) {
        const ShapedLine& shaped = lines[index];
        TextLine line;
        line.firstGlyph = block.glyphs.size();
        line.glyphCount = shaped.glyphs.size();
        line.textBegin = shaped.span.begin;
        line.textEnd = shaped.span.end;
        line.width = widthOf(shaped.glyphs);
        // Computed from the index, so rounding errors do not add up from line to line.
        line.baseline = std::round(metrics.ascent + lineAdvance * static_cast<float>(index));
        line.rightToLeft = shaped.direction == ParagraphDirection::RightToLeft;
        switch (style.align) {
            case TextAlign::Left: line.x = 0; break;
            case TextAlign::Right: line.x = std::round(blockWidth - line.width); break;
            case TextAlign::Center: line.x = std::round((blockWidth - line.width) / 2); break;
        }
        float pen = line.x;
        for (const ShapedGlyph& glyph : shaped.glyphs) {
            // Shaper offsets point up while block coordinates grow downwards, hence the minus.
            PlacedGlyph placed{glyph.glyphId, glyph.face, pen + glyph.offsetX, line.baseline - glyph.offsetY,
                               glyph.cluster, index};
            const GlyphBitmap& bitmap = glyphs_.glyph(placed.face, style.pixelSize, placed.glyphId);
            const PixelRect& box = bitmap.box;
            // An empty box adds no ink, but its glyph is still placed and moves the pen. The
            // others are shifted by the same rounded pixel that the rasteriser uses, so the bounds
            // match what is drawn.
            if (!box.empty()) {
                block.inkBounds = block.inkBounds.united({box.left + placed.pixelX(), box.top + placed.pixelY(),
                                                          box.right + placed.pixelX(), box.bottom + placed.pixelY()});
            }
            block.glyphs.push_back(placed);
            pen += glyph.advance;
        }
        block.lines.push_back(line);
    }
}

}  // namespace beatfall
