#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/Color.h"
#include "level/ChangeColorEventData.h"
#include "level/rules/PaletteShuffle.h"

namespace beatfall {

// The palette of nine colour schemes the play field cycles through, in a shuffled order that is kept for the
// whole run in the game context (it survives screen changes), and the fixed lane colours of note circles. Shuffles draw
// from the game context's random source.
class ColorUtils {
public:
    static constexpr int kPaletteSize = PaletteShuffle::kPaletteSize;
    static constexpr int kLaneColorCount = 6;

    // The current palette entry: the shared object itself (the event bus hands it to the handlers).
    static ChangeColorEventData& getCurrentGameColor();
    // The next entry; after the last one, a new order whose first entry differs from the one just shown.
    static void goToNextColor();
    static void reShuffleColors();
    static std::int32_t getLastColorIndex();
    // Where the palette stands, for a watched replay to start where its play started (clamped to the palette).
    static void setLastColorIndex(std::int32_t index);

    // The colour of a circle without a skin in lane n, counted from the right (1 to 6); white outside that range.
    static Color getLaneColor(int laneNumberFromRight);

    // Forgets the palette; the next use builds and shuffles it afresh.
    static void reset();

private:
    using Palette = std::array<std::unique_ptr<ChangeColorEventData>, kPaletteSize>;
    static Palette& colors();

    // Kept in the game context. Entries are held by pointer: a shuffle reorders them, the objects themselves stay
    // where handlers saw them.
    struct State {
        std::unique_ptr<Palette> palette;
        std::int32_t lastColorIndex = 0;
    };
    static State& state();
};

}  // namespace beatfall
