#pragma once

#include <array>

namespace beatfall {

class Random;

// The lane palette's new order at the end of each pass through it. The draws come from the game's one random
// source, which also chooses the lanes, so a replay must draw them in the same places to see the same lanes.
class PaletteShuffle {
public:
    static constexpr int kPaletteSize = 9;
    // The entry each entry i swaps with, in order: drawn from [i, kPaletteSize), the last never first.
    static std::array<int, kPaletteSize> drawSwaps(Random& random);
};

}  // namespace beatfall
