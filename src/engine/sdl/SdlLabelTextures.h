#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Label.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/GlyphCache.h"
#include "engine/sdl/PixelRect.h"
#include "engine/sdl/SdlTextureCache.h"
#include "engine/sdl/SdlTextureFactory.h"
#include "engine/sdl/TextCache.h"
#include "engine/sdl/TextLayout.h"
#include "engine/sdl/TextRasterizer.h"

namespace beatfall {

// A label ready to draw: its texture (null for text without ink, such as spaces) and where the texture lies
// relative to the laid-out block's top-left corner.
struct LabelTexture {
    SdlTexturePtr texture;
    PixelRect area;
    float blockWidth = 0;
    float blockHeight = 0;
};

// Labels laid out, rasterised and turned into textures, cached by text, pixel size, weight, alignment and wrap
// width: a label is laid out again only when one of them changes. Colour is applied as a tint when drawn.
class SdlLabelTextures {
public:
    static constexpr std::uint64_t kIdleFrames = 300;

    SdlLabelTextures(SdlTextureFactory& factory, const std::filesystem::path& fontsDir);

    // Null when the text cannot be laid out in that style (logged once a look).
    const LabelTexture* find(const std::string& text, const TextStyle& style, std::uint64_t frame);
    // The pixel style of a label drawn at `pixelsPerUnit` screen pixels per label unit.
    static TextStyle styleFor(const Label& label, float pixelsPerUnit, float widthPixelsPerUnit);

    std::size_t layoutsDone() const { return layout_.layoutsDone(); }
    void sweep(std::uint64_t frame) { textures_.sweep(frame); }
    std::size_t size() const { return textures_.size(); }

private:
    SdlTextureFactory& factory_;
    FontLibrary fonts_;
    GlyphCache glyphs_;
    TextLayout layout_;
    TextRasterizer rasterizer_;
    // A look that failed is kept as an entry without block size, so that it is not tried again every frame.
    SdlTextureCache<TextKey, LabelTexture, TextKeyHash> textures_{kIdleFrames};
};

}  // namespace beatfall
