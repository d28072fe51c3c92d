/*
 * Turns glyph ids into 8-bit coverage bitmaps through FreeType and keeps them for reuse. glyph()
 * looks the key up first; on a miss, render() sizes the face through the font library, rasterises
 * the glyph and copies it out, and trimmed() cuts the blank edges before the result is stored.
 * Failed glyphs are stored too, as empty bitmaps, so their warning is not repeated at each draw.
 */
#include "engine/sdl/GlyphCache.h"

#include <cstdlib>
#include <cstring>

#include "engine/Log.h"

namespace beatfall {

GlyphCache::GlyphCache(FontLibrary& fonts, std::size_t limit) : fonts_(fonts), limit_(limit < 1 ? 1 : limit) {}

std::size_t GlyphCache::KeyHash::operator()(const Key& key) const {
    const auto face = static_cast<std::uint64_t>(key.face);
    const auto size = static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.pixelSize));
    // The face goes in the top byte, the size from bit 32 and the glyph id in the low 32 bits:
    // face 1, size 20, glyph 5 gives 0x0100001400000005.
    return std::hash<std::uint64_t>{}((face << 56U) ^ (size << 32U) ^ key.glyphId);
}

const GlyphBitmap& GlyphCache::glyph(FontFace face, int pixelSize, unsigned glyphId) {
    const Key key{face, pixelSize, glyphId};
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
    // Cleared before the insertion, never after it, so the reference returned below points at a
    // live entry.
    if (glyphs_.size() >= limit_) glyphs_.clear();
    return glyphs_.emplace(key, render(face, pixelSize, glyphId)).first->second;
}

GlyphBitmap GlyphCache::render(FontFace face, int pixelSize, unsigned glyphId) {
    // Counts attempts, failed ones included, and clear() does not reset it.
    ++rendered_;
    FT_Face ftFace = fonts_.sized(face, pixelSize);
    if (FT_Load_Glyph(ftFace, glyphId, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(ftFace->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        // A broken glyph draws as nothing; the rest of the label is still drawn.
        Log::warning("text: cannot render glyph ", glyphId, " of face ", static_cast<int>(face), " at ", pixelSize,
                     " px");
        return {};
    }
    // The slot belongs to the face and is overwritten by its next glyph load, so the pixels must
    // be copied out.
    const FT_GlyphSlot slot = ftFace->glyph;
    const FT_Bitmap& source = slot->bitmap;
    GlyphBitmap bitmap;
    const int width = static_cast<int>(source.width);
    const int rows = static_cast<int>(source.rows);
    if (width == 0 || rows == 0 || source.pixel_mode != FT_PIXEL_MODE_GRAY) return bitmap;
    // bitmap_top measures upwards from the baseline while the box runs downwards: a top of 10 with
    // 12 rows gives a box from -10 to 2.
    bitmap.box = {slot->bitmap_left, -slot->bitmap_top, slot->bitmap_left + width, rows - slot->bitmap_top};
    bitmap.coverage.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
    const int pitch = source.pitch;
    for (int row = 0; row < rows; ++row) {
        // A negative pitch means FreeType stored the rows bottom up.
        const int sourceRow = pitch >= 0 ? row : rows - 1 - row;
        // Only the width is copied, since a source row can be longer than its pixels because of
        // padding.
        std::memcpy(&bitmap.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)],
                    source.buffer + static_cast<std::ptrdiff_t>(sourceRow) * std::abs(pitch),
                    static_cast<std::size_t>(width));
    }
    return trimmed(bitmap);
}

GlyphBitmap GlyphCache::trimmed(const GlyphBitmap& bitmap) {
    // FreeType rounds the box outwards, so edge rows can be blank; ink bounds must be the pixels with ink.
    const int width = bitmap.box.width();
    const int height = bitmap.box.height();
    // Starts inside out, which counts as empty, so the first inked pixel replaces it whole in
    // united().
    PixelRect ink{width, height, 0, 0};
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            if (bitmap.at(column, row) == 0) continue;
            ink = ink.united({column, row, column + 1, row + 1});
        }
    }
    if (ink.empty()) return {};
    if (ink == PixelRect{0, 0, width, height}) return bitmap;
    GlyphBitmap result;
    // Ink bounds count from the bitmap's corner, so the box corner is added to return to the glyph
    // origin: top -10 with one blank row becomes -9.
    result.box = {bitmap.box.left + ink.left, bitmap.box.top + ink.top, bitmap.box.left + ink.right,
                  bitmap.box.top + ink.bottom};
    result.coverage.reserve(static_cast<std::size_t>(ink.width()) * static_cast<std::size_t>(ink.height()));
    for (int row = ink.top; row < ink.bottom; ++row) {
        for (int column = ink.left; column < ink.right; ++column) result.coverage.push_back(bitmap.at(column, row));
    }
    return result;
}

}  // namespace beatfall
