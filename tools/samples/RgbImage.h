#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace beatfall {

// A colour with components in [0, 1].
struct Rgb {
    float r = 0;
    float g = 0;
    float b = 0;

    static constexpr Rgb of255(int red, int green, int blue) {
        return {static_cast<float>(red) / 255, static_cast<float>(green) / 255, static_cast<float>(blue) / 255};
    }
    Rgb mixed(const Rgb& other, float amount) const {
        return {r + (other.r - r) * amount, g + (other.g - g) * amount, b + (other.b - b) * amount};
    }
};

// An RGB picture to draw on, rows top to bottom; what is drawn outside it is dropped.
class RgbImage {
public:
    RgbImage(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    const Rgb& at(int x, int y) const { return pixels_[index(x, y)]; }
    void set(int x, int y, const Rgb& colour) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[index(x, y)] = colour;
    }
    // `colour` laid over the pixel with `alpha` in [0, 1].
    void blend(int x, int y, const Rgb& colour, float alpha) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
        Rgb& pixel = pixels_[index(x, y)];
        pixel = pixel.mixed(colour, std::min(alpha, 1.0F));
    }
    // 8-bit R, G, B per pixel.
    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
        out.reserve(pixels_.size() * 3);
        const auto byteOf = [](float value) {
            return static_cast<std::uint8_t>(std::clamp(value, 0.0F, 1.0F) * 255.0F + 0.5F);
        };
        for (const Rgb& pixel : pixels_) out.insert(out.end(), {byteOf(pixel.r), byteOf(pixel.g), byteOf(pixel.b)});
        return out;
    }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x); }

    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

}  // namespace beatfall
