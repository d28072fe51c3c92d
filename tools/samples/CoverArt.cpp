/*
 * Paints a cover in layers, each blended over the one before: gradient and glow, rings, lane
 * lines, note circles, a dark band, then caption and title. The order matters, since a later layer
 * covers an earlier one. Every random choice comes from one generator started from the seed, so
 * adding, removing or moving a draw changes everything drawn after it. Sizes are mostly fractions
 * of the cover's side, while edges fade over a few pixels to look smooth.
 */
#include "samples/CoverArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/GlyphCache.h"
#include "engine/sdl/TextLayout.h"
#include "engine/sdl/TextRasterizer.h"

namespace beatfall {
namespace {

// The lane colours and the night sky of the play screen.
constexpr std::array<Rgb, 5> lanes{Rgb::of255(0, 216, 255), Rgb::of255(0, 255, 150), Rgb::of255(255, 240, 0),
                                   Rgb::of255(255, 88, 0), Rgb::of255(255, 38, 240)};
constexpr Rgb night = Rgb::of255(8, 6, 19);
constexpr Rgb dusk = Rgb::of255(22, 12, 42);
constexpr Rgb white{1, 1, 1};
constexpr Rgb gold = Rgb::of255(255, 205, 60);

// Rises from 0 at edge0 to 1 at edge1, flat at both ends, and stays clamped outside them. The
// edges must differ, as their distance is the divisor. A quarter of the way gives 0.0625 * 2.5,
// about 0.16.
float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0F, 1.0F);
    return t * t * (3 - 2 * t);
}

void background(RgbImage& image, const Rgb& first, const Rgb& second, float glowX, float glowY) {
    const float side = static_cast<float>(image.width());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Runs from 0 in the top left corner to almost 1 in the bottom right one of a square
            // image.
            const float diagonal = (static_cast<float>(x) + static_cast<float>(y)) / (2 * side);
            Rgb colour = first.mixed(night, 0.55F).mixed(dusk.mixed(second, 0.25F), diagonal);
            const float distance = std::hypot(static_cast<float>(x) - glowX, static_cast<float>(y) - glowY) / side;
            // The glow is strongest at its centre, at 0.75, and is gone at 0.55 of the image's
            // width.
            colour = colour.mixed(second, 0.75F * (1 - smoothstep(0.0F, 0.55F, distance)));
            image.set(x, y, colour);
        }
    }
}

void ring(RgbImage& image, float cx, float cy, float radius, float width, const Rgb& colour, float alpha) {
    const int reach = static_cast<int>(radius + width + 2);
    for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y) {
        for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
            const float d = std::abs(std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy) - radius);
            // The line's edge fades over 1.5 pixels: at width 3 it is solid up to 0.75 pixels from
            // the circle and gone at 2.25.
            image.blend(x, y, colour, alpha * (1 - smoothstep(width * 0.5F - 0.75F, width * 0.5F + 0.75F, d)));
        }
    }
}

// A note circle as the play field draws it: a filled disc with a bright rim and a soft glow around it.
void noteCircle(RgbImage& image, float cx, float cy, float radius, const Rgb& colour) {
    // The glow ends at 1.8 radii, so no pixel further out needs a visit.
    const int reach = static_cast<int>(radius * 1.8F);
    for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y) {
        for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
            const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
            const float glow = 0.35F * (1 - smoothstep(radius, radius * 1.8F, d));
            image.blend(x, y, colour, glow);
            const float inside = 1 - smoothstep(radius - 0.75F, radius + 0.75F, d);
            image.blend(x, y, colour.mixed(white, 0.15F * (1 - d / radius)), inside);
            // The rim lies at 0.82 of the radius, inside the disc, full for 1.5 pixels to each
            // side and gone at 3.
            const float rim = 1 - smoothstep(1.5F, 3.0F, std::abs(d - radius * 0.82F));
            image.blend(x, y, white, 0.8F * rim * inside);
        }
    }
}

void band(RgbImage& image, int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
        // The band fades in over its first 24 rows, so it has no hard upper edge.
        const float edge = smoothstep(static_cast<float>(top), static_cast<float>(top) + 24, static_cast<float>(y));
        for (int x = 0; x < image.width(); ++x) image.blend(x, y, night, 0.72F * edge);
    }
}

// The text centred on (centreX, centreY), shrunk until it fits `width`.
void text(RgbImage& image, FontLibrary& fonts, const std::string& words, int pixelSize, float centreX, float centreY,
          float width, const Rgb& colour) {
    GlyphCache glyphs(fonts);
    TextLayout layout(fonts, glyphs);
    TextRasterizer rasterizer(glyphs);
    TextStyle style{FontWeight::Bold, pixelSize, TextAlign::Center, 0, 1.0F};
    TextBlock block = layout.layOut(words, style);
    // Integer steps of nine tenths: 76, 68, 61, 54 and so on. Shrinking stops at 12 pixels even if
    // the text is still wider.
    while (block.width > width && style.pixelSize > 12) {
        style.pixelSize = style.pixelSize * 9 / 10;
        block = layout.layOut(words, style);
    }
    const TextBitmap bitmap = rasterizer.coverage(block);
    const int originX = static_cast<int>(std::lround(centreX - block.width / 2));
    const int originY = static_cast<int>(std::lround(centreY - block.height / 2));
    for (int y = bitmap.area.top; y < bitmap.area.bottom; ++y) {
        for (int x = bitmap.area.left; x < bitmap.area.right; ++x) {
            const float alpha = static_cast<float>(bitmap.alphaAt(x, y)) / 255;
            // A dark shadow two pixels down keeps the letters clear over the brightest glow.
            image.blend(originX + x + 2, originY + y + 2, night, 0.6F * alpha);
        }
    }
    // The letters need a pass of their own after the whole shadow, or the shadow of one pixel
    // would darken letter pixels already drawn.
    for (int y = bitmap.area.top; y < bitmap.area.bottom; ++y) {
        for (int x = bitmap.area.left; x < bitmap.area.right; ++x) {
            image.blend(originX + x, originY + y, colour, static_cast<float>(bitmap.alphaAt(x, y)) / 255);
        }
    }
}

}  // namespace

RgbImage CoverArt::draw(const std::string& title, const std::string& caption, std::uint32_t seed,
                        const std::filesystem::path& fontsDir) {
    // The multiplication wraps modulo 2^32, which is well defined for unsigned values, and spreads
    // neighbouring seeds far apart.
    std::mt19937 random(seed * 2654435761U + 12345U);
    const auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    const Rgb first = lanes[seed % lanes.size()];
    // The quotient changes the pairing every five seeds: seed 2 takes lanes 2 and 4, seed 7 takes
    // lanes 2 and 0.
    const Rgb second = lanes[(seed / lanes.size() + seed + 2) % lanes.size()];
    const float s = size;

    RgbImage image(size, size);
    const float glowX = uniform(0.25F, 0.75F) * s;
    const float glowY = uniform(0.2F, 0.5F) * s;
    background(image, first, second, glowX, glowY);
    for (int i = 1; i <= 4; ++i) ring(image, glowX, glowY, s * 0.09F * static_cast<float>(i) + uniform(0, 8), 3, white, 0.18F);

    // Five lanes and their circles, falling towards the title.
    constexpr int laneCount = 5;
    const float laneWidth = s / laneCount;
    for (int lane = 1; lane < laneCount; ++lane) {
        for (int y = 0; y < size; ++y) image.blend(static_cast<int>(lane * laneWidth), y, white, 0.08F);
    }
    // Five to eight circles, by the seed.
    const int circles = 5 + static_cast<int>(seed % 4);
    std::vector<std::pair<int, float>> placed;  // lane and height of each circle drawn
    for (int i = 0; i < circles; ++i) {
        // Circles of one lane keep apart, as they fall on the play field.
        int lane = 0;
        float cy = 0;
        const float radius = uniform(0.045F, 0.075F) * s;
        // The number of tries is bounded because a lane may have no room left; after 24 the last
        // place tried is kept. Circles of one lane count as clear when their centres are 0.2 of
        // the side apart, about 102 pixels.
        for (int attempt = 0; attempt < 24; ++attempt) {
            lane = static_cast<int>(random() % laneCount);
            cy = uniform(0.08F, 0.62F) * s;
            const bool clear = std::none_of(placed.begin(), placed.end(), [&](const std::pair<int, float>& other) {
                return other.first == lane && std::abs(other.second - cy) < 0.2F * s;
            });
            if (clear) break;
        }
        placed.emplace_back(lane, cy);
        const float cx = (static_cast<float>(lane) + 0.5F) * laneWidth;
        if (i == 0) {
            // One held note trails its line.
            for (int y = static_cast<int>(cy - s * 0.25F); y < static_cast<int>(cy); ++y) {
                for (int x = static_cast<int>(cx - 6); x <= static_cast<int>(cx + 6); ++x) {
                    image.blend(x, y, lanes[static_cast<std::size_t>(lane)], 0.55F);
                }
            }
        }
        noteCircle(image, cx, cy, radius, lanes[static_cast<std::size_t>(lane)]);
    }

    FontLibrary fonts(fontsDir);
    // The band comes after the circles because they can reach into it: a centre at 0.62 with
    // radius 0.075 ends at 0.695 of the height, below the band's top at 0.66.
    band(image, static_cast<int>(s * 0.66F), size);
    text(image, fonts, caption, 30, s / 2, s * 0.745F, s * 0.85F, gold);
    text(image, fonts, title, 76, s / 2, s * 0.86F, s * 0.88F, white);
    return image;
}

}  // namespace beatfall
