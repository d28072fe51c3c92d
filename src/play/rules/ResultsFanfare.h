#pragma once

#include <cstdint>

namespace beatfall {

// Which of the two winning fanfares the results play for a reward level: the first for levels 0 to 3, 7 and 10
// (a tier's first rung beyond the stars, and no rung at all), the second for every other level.
class ResultsFanfare {
public:
    static int of(std::int32_t levelCount) {
        const bool first = levelCount <= 3 || levelCount == 7 || levelCount == 10;
        return first ? 1 : 2;
    }
};

}  // namespace beatfall
