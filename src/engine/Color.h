/*
 * A plain four-channel colour value, opaque white by default, with constexpr helpers to build and
 * compare it.
 */
#pragma once

#include <cstdint>

namespace beatfall {

// Linear 0..1 channels, as the game's palettes are written.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    // Alpha is already 0 to 1, unlike the other channels. Nothing is clamped: a red of 510 gives
    // 2.
    static constexpr Color rgb255(int red, int green, int blue, float alpha = 1.0F) {
        return {static_cast<float>(red) / 255.0F, static_cast<float>(green) / 255.0F,
                static_cast<float>(blue) / 255.0F, alpha};
    }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace beatfall
