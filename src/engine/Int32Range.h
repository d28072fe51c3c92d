#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace beatfall {

// Counts, scores and clock times are 32-bit; sums and products are worked out in 64 bits and held at the edge of
// the range instead of wrapping around.
class Int32Range {
public:
    static constexpr std::int32_t saturate(std::int64_t value) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                                  std::numeric_limits<std::int32_t>::max()));
    }
};

}  // namespace beatfall
