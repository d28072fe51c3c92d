#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sdl/PixelRect.h"

namespace beatfall {

// A rasterised label, ready to become a texture. `area` is where the bitmap lies in the block's coordinates
// (it covers the block and any ink reaching outside it), so the renderer draws it at block origin + area.left/top.
struct TextBitmap {
    enum class Format { Alpha8, Rgba32 };  // Rgba32: bytes R, G, B, A per pixel, alpha not premultiplied

    Format format = Format::Alpha8;
    PixelRect area;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, no padding

    int width() const { return area.width(); }
    int height() const { return area.height(); }
    int bytesPerPixel() const { return format == Format::Alpha8 ? 1 : 4; }
    int pitch() const { return width() * bytesPerPixel(); }
    // Coverage (or alpha) of the pixel at block coordinates (x, y); 0 outside the bitmap.
    std::uint8_t alphaAt(int x, int y) const {
        if (!area.contains(x, y)) return 0;
        const auto index = static_cast<std::size_t>(y - area.top) * static_cast<std::size_t>(pitch()) +
                           static_cast<std::size_t>(x - area.left) * static_cast<std::size_t>(bytesPerPixel());
        return pixels[index + static_cast<std::size_t>(bytesPerPixel() - 1)];
    }
};

}  // namespace beatfall
