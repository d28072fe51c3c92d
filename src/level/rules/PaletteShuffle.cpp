#include "level/rules/PaletteShuffle.h"

#include "engine/Random.h"

namespace beatfall {

std::array<int, PaletteShuffle::kPaletteSize> PaletteShuffle::drawSwaps(Random& random) {
    std::array<int, kPaletteSize> swaps{};
    for (int i = 0; i < kPaletteSize; ++i) {
        int j = random.range(i, kPaletteSize);
        // The last entry is the one on screen when a pass ends: it must not open the next pass.
        if (i == 0 && j == kPaletteSize - 1) j = 0;
        swaps[static_cast<std::size_t>(i)] = j;
    }
    return swaps;
}

}  // namespace beatfall
