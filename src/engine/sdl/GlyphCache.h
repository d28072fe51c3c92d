#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/PixelRect.h"

namespace beatfall {

// A glyph rendered by FreeType: 8-bit coverage, placed relative to the glyph origin on the baseline.
struct GlyphBitmap {
    PixelRect box;                       // relative to the origin, y down; empty for spaces
    std::vector<std::uint8_t> coverage;  // box.width() * box.height(), rows top to bottom

    std::uint8_t at(int column, int row) const {
        return coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(box.width()) +
                        static_cast<std::size_t>(column)];
    }
};

// Rendered glyphs keyed by face, pixel size and glyph id, so a label drawn again, or another label with the
// same letters, costs only copying. When it grows past its limit it starts over rather than tracking use.
class GlyphCache {
public:
    static constexpr std::size_t defaultLimit = 8192;

    explicit GlyphCache(FontLibrary& fonts, std::size_t limit = defaultLimit);

    // The reference stays valid until the next call (which may start the cache over).
    const GlyphBitmap& glyph(FontFace face, int pixelSize, unsigned glyphId);
    std::size_t size() const { return glyphs_.size(); }
    std::size_t glyphsRendered() const { return rendered_; }
    void clear() { glyphs_.clear(); }

private:
    struct Key {
        FontFace face;
        int pixelSize;
        unsigned glyphId;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    GlyphBitmap render(FontFace face, int pixelSize, unsigned glyphId);
    static GlyphBitmap trimmed(const GlyphBitmap& bitmap);

    FontLibrary& fonts_;
    std::size_t limit_;
    std::size_t rendered_ = 0;
    std::unordered_map<Key, GlyphBitmap, KeyHash> glyphs_;
};

}  // namespace beatfall
