#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "samples/RgbImage.h"

namespace beatfall {

// A cover the build draws for a sample song or category: a glowing gradient in two colours of the play field's
// lanes, falling note circles in their lanes, and the title in the game's Persian font on a dark band. The seed
// chooses the colours and where the circles fall, so every song has its own.
class CoverArt {
public:
    static constexpr int size = 512;

    // Throws FontError when the fonts folder lacks the game's fonts.
    static RgbImage draw(const std::string& title, const std::string& caption, std::uint32_t seed,
                         const std::filesystem::path& fontsDir);
};

}  // namespace beatfall
