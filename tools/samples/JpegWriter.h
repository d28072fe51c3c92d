#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "samples/RgbImage.h"

namespace beatfall {

// Encodes a picture as a baseline JPEG with libjpeg-turbo, as the content server serves covers.
class JpegWriter {
public:
    static constexpr int quality = 90;

    // Throws SynthError when libjpeg refuses the picture.
    static std::vector<std::uint8_t> encode(const RgbImage& image);
    // Writes through a temporary name, so a failed run leaves no half-written cover. Throws SynthError.
    static void write(const RgbImage& image, const std::filesystem::path& file);
};

}  // namespace beatfall
