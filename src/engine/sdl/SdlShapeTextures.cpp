/*
 * Turns a requested shape and size into a cached texture, rasterising on a miss and uploading the
 * coverage as a white texture. Callers pass the current frame number, which marks entries as used;
 * sweep then drops what has been idle too long. shapeAt chooses between two keys for the same
 * drawing, a stepped size and an exact one, and counts frames in settling_ until the exact one is
 * worth making. Outline shapes also depend on the library given to useOutlines, so that call has
 * to come before they are drawn.
 */
#include "engine/sdl/SdlShapeTextures.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "engine/Log.h"

namespace beatfall {
namespace {

// The columns of a band are identical, so stretching it along the line leaves its look unchanged.
constexpr int kBandLength = 4;
// Band thickness is counted in quarter pixels, so this caps it at 256 pixels.
constexpr int kBandQuarterPixelsMax = 4 * 256;

}  // namespace

int SdlShapeTextures::rasterSize(float pixels) {
    int size = std::max(1, static_cast<int>(std::ceil(pixels)));
    // Small sizes stay exact. The return also protects the shift below, whose count would be
    // negative for sizes under 16.
    if (size <= 32) return size;
    // The step is a sixteenth of the largest power of two not above the size: 101 lies in 64..127,
    // so the step is 4 and the result 104.
    const int step = 1 << (std::bit_width(static_cast<unsigned>(size)) - 1 - 4);
    return std::min(kMaxRasterSize, (size + step - 1) / step * step);
}

int SdlShapeTextures::exactSize(float pixels) {
    return std::clamp(static_cast<int>(std::ceil(pixels)), 1, kMaxRasterSize);
}

ShapeKey SdlShapeTextures::keyFor(Shape shape, float widthPixels, float heightPixels, float cornerPixels,
                                  float ringPixels, std::string_view outline) {
    return keyAt(shape, rasterSize(widthPixels), rasterSize(heightPixels), widthPixels, heightPixels, cornerPixels,
                 ringPixels, outline);
}

ShapeKey SdlShapeTextures::exactKeyFor(Shape shape, float widthPixels, float heightPixels, float cornerPixels,
                                       float ringPixels, std::string_view outline) {
    return keyAt(shape, exactSize(widthPixels), exactSize(heightPixels), widthPixels, heightPixels, cornerPixels,
                 ringPixels, outline);
}

ShapeKey SdlShapeTextures::keyAt(Shape shape, int rasterWidth, int rasterHeight, float widthPixels, float heightPixels,
                                 float cornerPixels, float ringPixels, std::string_view outline) {
    ShapeKey key{shape, rasterWidth, rasterHeight, 0, 0, {}};
    if (shape == Shape::Outline) key.outline = outline;
    // The raster may be larger than the drawn size, so corner and ring grow with it and come out
    // right once scaled back. A 101 pixel square rasterised at 104 turns a corner of 20 into 21.
    // The smaller ratio of the two axes is used, and the floor of 1 avoids dividing by zero.
    const float rasterScale = std::min(static_cast<float>(key.width) / std::max(widthPixels, 1.0F),
                                       static_cast<float>(key.height) / std::max(heightPixels, 1.0F));
    if (shape == Shape::RoundedRect) key.cornerRadius = static_cast<int>(std::lround(cornerPixels * rasterScale));
    // A thin stroke must not round to zero, or the ring would vanish.
    if (shape == Shape::Ring) key.ringWidth = std::max(1, static_cast<int>(std::lround(ringPixels * rasterScale)));
    return key;
}

void SdlShapeTextures::useOutlines(const ShapeOutlines& outlines) {
    // Both address and revision must match; the library is borrowed, not copied, so it has to
    // outlive its use here.
    if (outlines_ == &outlines && outlinesRevision_ == outlines.revision()) return;
    outlines_ = &outlines;
    outlinesRevision_ = outlines.revision();
    // Built-in shapes go too, and pointers handed out earlier by find or shape become invalid.
    // Bands and the solid pixel don't depend on outlines and stay.
    shapes_.clear();
    settling_.clear();
    missingOutlines_.clear();
}

SDL_Texture* SdlShapeTextures::shape(const ShapeKey& key, std::uint64_t frame) {
    const ShapeTexture* found = find(key, frame);
    return found != nullptr ? found->texture.get() : nullptr;
}

const ShapeTexture* SdlShapeTextures::find(const ShapeKey& key, std::uint64_t frame) {
    if (ShapeTexture* found = shapes_.find(key, frame)) return found;
    const ShapeOutline* outline = nullptr;
    if (key.shape == Shape::Outline) {
        outline = outlines_ != nullptr ? outlines_->find(key.outline) : nullptr;
        if (outline == nullptr) {
            // The insert succeeds just once per name, which keeps a missing outline from being
            // logged again on each frame.
            if (missingOutlines_.insert(key.outline).second) Log::warning("no outline named \"", key.outline, "\"");
            return nullptr;
        }
    }
    ShapeBitmap bitmap = SdlShapeRaster::rasterize(key, outline);
    ShapeTexture made{factory_.fromCoverage(bitmap.coverage.data(), bitmap.width, bitmap.height, bitmap.width),
                      solidInside(bitmap)};
    return &shapes_.insert(key, std::move(made), frame);
}

// Grows a rectangle one row up and one row down at a time from the centre row, narrowing it to the
// columns covered in all rows so far, and keeps the largest area met.
PixelRect SdlShapeTextures::solidInside(const ShapeBitmap& bitmap) {
    const int centreX = bitmap.width / 2;
    const int centreY = bitmap.height / 2;
    if (bitmap.width == 0 || bitmap.height == 0 || bitmap.at(centreX, centreY) < 255) return {};
    // Each row's run of whole coverage through the centre column (empty where the centre column is not covered).
    const auto run = [&bitmap, centreX](int y) {
        // An empty run makes the intersection below empty, which ends the search at this row.
        if (bitmap.at(centreX, y) < 255) return std::pair{centreX, centreX};
        int left = centreX;
        int right = centreX + 1;
        while (left > 0 && bitmap.at(left - 1, y) == 255) --left;
        while (right < bitmap.width && bitmap.at(right, y) == 255) ++right;
        return std::pair{left, right};
    };
    PixelRect best;
    int left = 0;
    int right = bitmap.width;
    // Both rows must exist, so with an even height the top row is left out: a height of 4 has its
    // centre at row 2 and reaches rows 1 to 3.
    for (int reach = 0; centreY - reach >= 0 && centreY + reach < bitmap.height; ++reach) {
        const auto [aboveLeft, aboveRight] = run(centreY - reach);
        const auto [belowLeft, belowRight] = run(centreY + reach);
        left = std::max({left, aboveLeft, belowLeft});
        right = std::min({right, aboveRight, belowRight});
        // The span can only shrink, so no later row could bring it back.
        if (right <= left) break;
        const PixelRect rows{left, centreY - reach, right, centreY + reach + 1};
        if (rows.width() * rows.height() > best.width() * best.height()) best = rows;
    }
    return best;
}

const ShapeTexture* SdlShapeTextures::shapeAt(Shape kind, float widthPixels, float heightPixels, float cornerPixels,
                                              float ringPixels, std::string_view outline, std::uint64_t frame) {
    const ShapeKey stepped = keyFor(kind, widthPixels, heightPixels, cornerPixels, ringPixels, outline);
    const ShapeKey exact = exactKeyFor(kind, widthPixels, heightPixels, cornerPixels, ringPixels, outline);
    // Both keys agree when the stepping changes nothing, as for sizes up to 32, and then there is
    // nothing to wait for.
    if (!exactSizes_ || exact == stepped) return find(stepped, frame);
    // An exact texture that already exists is used at once, even if the shape has only just
    // returned to this size.
    if (const ShapeTexture* found = shapes_.find(exact, frame)) return found;
    if (settled_) {
        settling_.erase(exact);
        return find(exact, frame);
    }
    Settling& settling = settling_[exact];
    // Last asked for in frame 100, a size still continues its count in frame 108 but starts over
    // in 109.
    if (settling.frames > 0 && settling.lastFrame + kSettleGap < frame) settling = {};
    // Several sprites can share one key; they advance the count by one a frame, not one each.
    if (settling.frames == 0 || settling.lastFrame != frame) {
        ++settling.frames;
        settling.lastFrame = frame;
    }
    if (settling.frames < kSettleFrames) return find(stepped, frame);
    // The count has served its purpose; if the exact texture is later swept, the size has to
    // settle again.
    settling_.erase(exact);
    return find(exact, frame);
}

SDL_Texture* SdlShapeTextures::solid() {
    if (!solid_) {
        const std::uint8_t opaque = 255;
        solid_ = factory_.fromCoverage(&opaque, 1, 1, 1);
        // Stretched from one pixel: linear filtering would only blur its edges.
        if (solid_) SDL_SetTextureScaleMode(solid_.get(), SDL_ScaleModeNearest);
    }
    return solid_.get();
}

SDL_Texture* SdlShapeTextures::lineBand(float thicknessPixels, std::uint64_t frame) {
    // Rounding to quarters lets nearly equal thicknesses share a texture: 1.3 becomes 5 quarters,
    // drawn as 1.25.
    const int quarters = std::clamp(static_cast<int>(std::lround(thicknessPixels * 4)), 1, kBandQuarterPixelsMax);
    if (SdlTexturePtr* found = bands_.find(quarters, frame)) return found->get();
    const float thickness = static_cast<float>(quarters) / 4;
    // One transparent pixel row on each side lets the long edges fade out over a pixel when drawn.
    const int height = static_cast<int>(std::ceil(thickness)) + 2;
    // Centres the band in its rows. A thickness of 1.25 gives 4 rows with the band from 1.375 to
    // 2.625, so the rows are covered 0, 0.625, 0.625 and 0.
    const float top = (static_cast<float>(height) - thickness) / 2;
    const float bottom = top + thickness;
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(height) * kBandLength);
    for (int y = 0; y < height; ++y) {
        const float covered =
            std::clamp(std::min(bottom, static_cast<float>(y + 1)) - std::max(top, static_cast<float>(y)), 0.0F, 1.0F);
        std::fill_n(coverage.begin() + static_cast<std::ptrdiff_t>(y) * kBandLength, kBandLength,
                    static_cast<std::uint8_t>(std::lround(covered * 255)));
    }
    SdlTexturePtr texture = factory_.fromCoverage(coverage.data(), kBandLength, height, kBandLength);
    return bands_.insert(quarters, std::move(texture), frame).get();
}

void SdlShapeTextures::sweep(std::uint64_t frame) {
    shapes_.sweep(frame);
    bands_.sweep(frame);
    // Uses the same gap as shapeAt, so only counts that would start over anyway are forgotten.
    std::erase_if(settling_, [frame](const auto& entry) { return entry.second.lastFrame + kSettleGap < frame; });
}

}  // namespace beatfall
