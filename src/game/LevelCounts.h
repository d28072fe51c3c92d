#pragma once

#include <cstdint>

namespace beatfall {

// The reward counts of one song, or of all songs together, in the records' order.
struct LevelCounts {
    std::int32_t crownCount = 0;
    std::int32_t cupCount = 0;
    std::int32_t DiamondCount = 0;
    std::int32_t starCount = 0;

    bool operator==(const LevelCounts&) const = default;
};

}  // namespace beatfall
