/*
 * Shapes one line of mixed Arabic and Latin text with raqm. The line is first divided into byte
 * ranges by face, since raqm must be told which font draws which bytes. raqm then handles
 * bidirectional order and joining, and its glyphs come back converted to pixels and to offsets in
 * the full text. The last letter's face carries over to the digits and punctuation after it.
 */
#include "engine/sdl/TextShaper.h"

#include <raqm.h>

#include <memory>
#include <stdexcept>

#include "engine/sdl/Utf8Text.h"

namespace beatfall {
namespace {

struct RaqmDeleter {
    void operator()(raqm_t* layout) const { raqm_destroy(layout); }
};
using RaqmHandle = std::unique_ptr<raqm_t, RaqmDeleter>;

raqm_direction_t raqmDirection(ParagraphDirection direction) {
    switch (direction) {
        case ParagraphDirection::RightToLeft: return RAQM_DIRECTION_RTL;
        case ParagraphDirection::LeftToRight: return RAQM_DIRECTION_LTR;
        case ParagraphDirection::Neutral: return RAQM_DIRECTION_DEFAULT;
    }
    return RAQM_DIRECTION_DEFAULT;
}

// The value is 26.6 fixed point: 64 units make one pixel, so 96 is 1.5.
float pixels(int value26dot6) { return static_cast<float>(value26dot6) / 64.0F; }

}  // namespace

FontFace TextShaper::faceFor(char32_t codePoint, FontFace previous, FontWeight weight) const {
    const FontFace arabic = FontLibrary::arabic(weight);
    const FontFace latin = FontLibrary::latin(weight);
    if (ScriptRanges::isRightToLeftLetter(codePoint)) return arabic;
    if (ScriptRanges::isLeftToRightLetter(codePoint)) return fonts_.hasGlyph(latin, codePoint) ? latin : arabic;
    // Joiners stay in the run around them, so shaping across them still joins the letters.
    if (ScriptRanges::isFormatControl(codePoint)) return previous;
    // Other characters try the current face first, then the other one. If neither has the glyph,
    // the current face is kept.
    if (fonts_.hasGlyph(previous, codePoint)) return previous;
    const FontFace other = previous == arabic ? latin : arabic;
    return fonts_.hasGlyph(other, codePoint) ? other : previous;
}

std::vector<TextShaper::FaceRun> TextShaper::faceRuns(std::string_view line, FontWeight weight) const {
    std::vector<FaceRun> runs;
    // Digits or punctuation before the first letter try the Arabic face first.
    FontFace previous = FontLibrary::arabic(weight);
    std::size_t position = 0;
    while (position < line.size()) {
        const std::size_t start = position;
        // next() moves position past the character, which gives the end of its range and keeps the
        // loop going.
        const char32_t codePoint = Utf8Text::next(line, position);
        const FontFace face = faceFor(codePoint, previous, weight);
        // Digits and punctuation follow the letter before them, not the face they happened to be found in.
        if (ScriptRanges::isRightToLeftLetter(codePoint) || ScriptRanges::isLeftToRightLetter(codePoint)) {
            previous = face;
        }
        if (!runs.empty() && runs.back().face == face) {
            runs.back().end = position;
        } else {
            runs.push_back({start, position, face});
        }
    }
    return runs;
}

std::vector<ShapedGlyph> TextShaper::shapeLine(std::string_view text, std::size_t begin, std::size_t end,
                                               ParagraphDirection direction, FontWeight weight, int pixelSize) {
    // Empty paragraphs arrive here and have nothing to shape.
    if (begin >= end) return {};
    const std::string_view line = text.substr(begin, end - begin);
    const std::vector<FaceRun> runs = faceRuns(line, weight);
    // Every face the line uses must have the requested size active before raqm reads it.
    fonts_.sized(FontLibrary::arabic(weight), pixelSize);
    fonts_.sized(FontLibrary::latin(weight), pixelSize);

    RaqmHandle layout(raqm_create());
    if (!layout) throw std::runtime_error("text: raqm could not start");
    // The text goes in first because the later ranges refer to it; after a failure the && chain
    // skips the remaining calls.
    bool ready = raqm_set_text_utf8(layout.get(), line.data(), line.size()) &&
                 raqm_set_par_direction(layout.get(), raqmDirection(direction)) &&
                 raqm_set_language(layout.get(), "fa", 0, line.size());
    for (const FaceRun& run : runs) {
        ready = ready && raqm_set_freetype_face_range(layout.get(), fonts_.sized(run.face, pixelSize), run.begin,
                                                      run.end - run.begin);
    }
    if (!ready || !raqm_layout(layout.get())) throw std::runtime_error("text: raqm could not lay out a line");

    std::size_t count = 0;
    // The array belongs to the layout, so its glyphs are copied before the handle frees it.
    const raqm_glyph_t* glyphs = raqm_get_glyphs(layout.get(), &count);
    std::vector<ShapedGlyph> shaped;
    shaped.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const raqm_glyph_t& glyph = glyphs[i];
        // raqm counts clusters from the start of the line; adding begin makes them offsets in the
        // whole text, so cluster 4 of a line at byte 10 becomes 14.
        shaped.push_back({glyph.index, fonts_.faceOf(glyph.ftface), pixels(glyph.x_advance), pixels(glyph.x_offset),
                          pixels(glyph.y_offset), static_cast<std::uint32_t>(begin + glyph.cluster)});
    }
    return shaped;
}

}  // namespace beatfall
