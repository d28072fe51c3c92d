/*
 * Turns a text and its pixel style into a cached texture: the text is laid out, its glyphs are
 * drawn into a coverage bitmap, and the bitmap becomes the texture. Successes and failures share
 * one cache, told apart by the block height.
 */
#include "engine/sdl/SdlLabelTextures.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/Log.h"

namespace beatfall {

SdlLabelTextures::SdlLabelTextures(SdlTextureFactory& factory, const std::filesystem::path& fontsDir)
    : factory_(factory), fonts_(fontsDir), glyphs_(fonts_), layout_(fonts_, glyphs_), rasterizer_(glyphs_) {}

TextStyle SdlLabelTextures::styleFor(const Label& label, float pixelsPerUnit, float widthPixelsPerUnit) {
    TextStyle style;
    style.weight = label.bold ? FontWeight::Bold : FontWeight::Regular;
    // Font size 40 at 0.5 pixels per unit gives 20 pixels. A tiny scale can round to 0, which
    // callers must check for.
    style.pixelSize =
        std::clamp(static_cast<int>(std::lround(label.fontSize * pixelsPerUnit)), 0, FontLibrary::maximumPixelSize);
    style.align = label.align;
    style.wrapWidth = std::max(0, static_cast<int>(std::lround(label.wrapWidth * widthPixelsPerUnit)));
    return style;
}

const LabelTexture* SdlLabelTextures::find(const std::string& text, const TextStyle& style, std::uint64_t frame) {
    TextKey key{text, style};
    if (LabelTexture* found = textures_.find(key, frame)) return found->blockHeight > 0 ? found : nullptr;
    LabelTexture made;
    try {
        TextBlock block = layout_.layOut(text, style);
        TextBitmap bitmap = rasterizer_.coverage(block);
        made.area = bitmap.area;
        made.blockWidth = block.width;
        // At least 1, because a height of 0 marks a look that failed; a text without ink still
        // counts as a success.
        made.blockHeight = std::max(block.height, 1.0F);
        if (!bitmap.area.empty()) {
            made.texture = factory_.fromCoverage(bitmap.pixels.data(), bitmap.width(), bitmap.height(), bitmap.pitch());
        }
    } catch (const std::exception& error) {
        Log::warning("cannot draw the label \"", text, "\" at ", style.pixelSize, " px: ", error.what());
        textures_.insert(key, LabelTexture{}, frame);
        return nullptr;
    }
    return &textures_.insert(key, std::move(made), frame);
}

}  // namespace beatfall
