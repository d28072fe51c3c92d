#pragma once

#include <cstdint>

namespace beatfall {

// The four progress marks of a play screen: the first circle released once 20 % of the level has played carries
// the mark 20, the next one after 40 % the mark 40, and so on to 80. A marked circle's hit pays 13 times. Each mark
// is given once per play screen, so only the first step shows them.
struct ProgressMarks {
    bool is20PercentWent = false;
    bool is40PercentWent = false;
    bool is60PercentWent = false;
    bool is80PercentWent = false;

    // The mark of a circle released when `played` (audio ms / endTime) of the level has played, or 0.
    std::int32_t markFor(float played);
};

}  // namespace beatfall
