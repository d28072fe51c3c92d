/*
 * Rasterises outlines into a buffer of floats and reads that buffer back as bytes, a ratio or a
 * PNG. Filling and clipping share one path: rowCoverage slices a pixel row into sub-rows, addSpan
 * spreads each inside span over the pixels, and the caller then blends or scales that row. Calls
 * act in order, since a fill paints over earlier ones and a clip affects only what is already
 * painted.
 */
#include "skins/SkinCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

namespace beatfall {
namespace {

// Sub-rows a pixel row is sampled at; each sub-row's spans are measured exactly across the row.
constexpr int kSubRows = 5;

// Where a contour edge meets a sample line: x in pixels, winding 1 for an edge running down and -1
// for one running up.
struct Crossing {
    float x;
    int winding;
};

// Adds `amount` times the share of each pixel that [from, to) covers.
void addSpan(std::vector<float>& coverage, float from, float to, float amount) {
    const float width = static_cast<float>(coverage.size());
    from = std::clamp(from, 0.0F, width);
    to = std::clamp(to, 0.0F, width);
    if (to <= from) return;
    const int first = static_cast<int>(from);
    // A span reaching the right edge has `to` equal to the width, one past the last pixel, so the
    // index is capped.
    const int last = std::min(static_cast<int>(to), static_cast<int>(coverage.size()) - 1);
    if (first == last) {
        coverage[static_cast<std::size_t>(first)] += (to - from) * amount;
        return;
    }
    // The end pixels get their fractions and those between the full amount: 1.25 to 3.5 with
    // amount 0.2 adds 0.15, 0.2 and 0.1 to pixels 1, 2 and 3.
    coverage[static_cast<std::size_t>(first)] += (static_cast<float>(first + 1) - from) * amount;
    for (int x = first + 1; x < last; ++x) coverage[static_cast<std::size_t>(x)] += amount;
    coverage[static_cast<std::size_t>(last)] += (to - static_cast<float>(last)) * amount;
}

}  // namespace

SkinCanvas::SkinCanvas(int size) : size_(size), pixels_(static_cast<std::size_t>(size) * size * 4, 0.0F) {}

void SkinCanvas::rowCoverage(const std::vector<Contour>& contours, int row, std::vector<float>& coverage) const {
    std::fill(coverage.begin(), coverage.end(), 0.0F);
    const auto scale = static_cast<float>(size_);
    std::vector<Crossing> crossings;
    for (int sub = 0; sub < kSubRows; ++sub) {
        const float y = (static_cast<float>(row) + (static_cast<float>(sub) + 0.5F) / kSubRows) / scale;
        crossings.clear();
        for (const Contour& contour : contours) {
            for (std::size_t i = 0; i < contour.size(); ++i) {
                const Vec2 a = contour[i];
                const Vec2 b = contour[(i + 1) % contour.size()];
                // An end exactly on the sample line counts as above it, so a contour passing
                // through a vertex crosses once, not twice. Level edges are skipped here too,
                // which keeps the division below from meeting zero.
                if ((a.y <= y) == (b.y <= y)) continue;
                const float t = (y - a.y) / (b.y - a.y);
                crossings.push_back({(a.x + (b.x - a.x) * t) * scale, b.y > a.y ? 1 : -1});
            }
        }
        std::sort(crossings.begin(), crossings.end(), [](Crossing l, Crossing r) { return l.x < r.x; });
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].winding;
            // Each sub-row gives at most a fifth, so five fully covered ones add up to 1.
            if (winding != 0) addSpan(coverage, crossings[i].x, crossings[i + 1].x, 1.0F / kSubRows);
        }
    }
}

void SkinCanvas::fill(const std::vector<Contour>& contours, const SkinPaint& paint, float opacity) {
    std::vector<float> coverage(static_cast<std::size_t>(size_));
    const auto scale = static_cast<float>(size_);
    for (int row = 0; row < size_; ++row) {
        rowCoverage(contours, row, coverage);
        for (int x = 0; x < size_; ++x) {
            const float cover = std::min(coverage[static_cast<std::size_t>(x)], 1.0F) * opacity;
            if (cover <= 0) continue;
            const Color color =
                paint.at({(static_cast<float>(x) + 0.5F) / scale, (static_cast<float>(row) + 0.5F) / scale});
            const float alpha = color.a * cover;
            float* pixel = &pixels_[(static_cast<std::size_t>(row) * size_ + x) * 4];
            // The colour is multiplied by alpha before it is added, as the buffer is
            // premultiplied: alpha 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1.
            pixel[0] = color.r * alpha + pixel[0] * (1 - alpha);
            pixel[1] = color.g * alpha + pixel[1] * (1 - alpha);
            pixel[2] = color.b * alpha + pixel[2] * (1 - alpha);
            pixel[3] = alpha + pixel[3] * (1 - alpha);
        }
    }
}

void SkinCanvas::clip(const std::vector<Contour>& contours) {
    std::vector<float> coverage(static_cast<std::size_t>(size_));
    for (int row = 0; row < size_; ++row) {
        rowCoverage(contours, row, coverage);
        for (int x = 0; x < size_; ++x) {
            const float keep = std::min(coverage[static_cast<std::size_t>(x)], 1.0F);
            float* pixel = &pixels_[(static_cast<std::size_t>(row) * size_ + x) * 4];
            // Colour shrinks along with alpha; scaling alpha alone would brighten the edge when
            // rgba8 divides by it.
            for (int channel = 0; channel < 4; ++channel) pixel[channel] *= keep;
        }
    }
}

std::vector<unsigned char> SkinCanvas::rgba8() const {
    std::vector<unsigned char> bytes(pixels_.size());
    auto toByte = [](float value) {
        return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0F, 1.0F) * 255.0F));
    };
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        const float alpha = pixels_[i + 3];
        for (std::size_t channel = 0; channel < 3; ++channel) {
            // A fully transparent pixel has no colour to recover, so it becomes black instead of
            // dividing by zero.
            bytes[i + channel] = alpha > 0 ? toByte(pixels_[i + channel] / alpha) : 0;
        }
        bytes[i + 3] = toByte(alpha);
    }
    return bytes;
}

double SkinCanvas::opaqueShare() const {
    std::size_t opaque = 0;
    for (std::size_t i = 3; i < pixels_.size(); i += 4) opaque += pixels_[i] >= 0.5F ? 1 : 0;
    return static_cast<double>(opaque) / static_cast<double>(pixels_.size() / 4);
}

void SkinCanvas::savePng(const std::filesystem::path& file) const {
    std::vector<unsigned char> bytes = rgba8();
    // The surface points into `bytes` without copying, so `bytes` must outlive it; being declared
    // first, it is destroyed last.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), size_, size_, 32, size_ * 4, SDL_PIXELFORMAT_RGBA32),
        &SDL_FreeSurface);
    if (!surface) throw std::runtime_error("skin picture " + file.string() + ": " + SDL_GetError());
    // A failure here is passed over, because a folder that is really missing makes the save below
    // fail and throw.
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    if (IMG_SavePNG(surface.get(), file.c_str()) != 0) {
        throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
    }
}

}  // namespace beatfall
