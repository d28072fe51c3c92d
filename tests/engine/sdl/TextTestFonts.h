#pragma once

#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/GlyphCache.h"
#include "engine/sdl/TextLayout.h"
#include "engine/sdl/TextRasterizer.h"

namespace beatfall::testing {

// The fonts the build copied into assets, loaded once for every text test.
inline FontLibrary& textTestFonts() {
    static FontLibrary fonts(FontLibrary::defaultFontsDir());
    return fonts;
}

// A fresh glyph cache, layout and rasteriser over the shared fonts.
struct TextKit {
    GlyphCache glyphs{textTestFonts()};
    TextLayout layout{textTestFonts(), glyphs};
    TextRasterizer rasterizer{glyphs};
};

}  // namespace beatfall::testing
