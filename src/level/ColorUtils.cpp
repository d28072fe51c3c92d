/*
 * Serves the play field's current colour scheme from a palette that is built on first use and
 * kept, with its index, in the game context. colors() fills the entries in table order and
 * shuffles them once; later calls return the same palette. goToNextColor() moves the index from 0
 * up to 8, then reshuffles and starts again at 0. Lane colours come from a fixed table and need no
 * context.
 */
#include "level/ColorUtils.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/GameContext.h"
#include "level/rules/PaletteShuffle.h"

namespace beatfall {
namespace {

constexpr std::array<Color, ColorUtils::kPaletteSize> kLineColors{
    Color::rgb255(0, 216, 255),  Color::rgb255(0, 255, 136),  Color::rgb255(255, 255, 0),
    Color::rgb255(157, 13, 255), Color::rgb255(13, 120, 255), Color::rgb255(255, 32, 203),
    Color::rgb255(246, 0, 255),  Color::rgb255(255, 148, 0),  Color::rgb255(0, 255, 0),
};

constexpr std::array<Color, ColorUtils::kLaneColorCount> kLaneColors{
    Color::rgb255(0, 216, 255), Color::rgb255(0, 255, 150),  Color::rgb255(255, 240, 0),
    Color::rgb255(255, 88, 0),  Color::rgb255(255, 38, 240), Color::rgb255(0, 23, 255),
};

Random* contextRandom() {
    if (!GameContext::installed()) return nullptr;
    return GameContext::current().random;
}

}  // namespace

ColorUtils::Palette& ColorUtils::colors() {
    if (!state().palette) {
        state().palette = std::make_unique<Palette>();
        for (int i = 0; i < kPaletteSize; ++i) {
            (*state().palette)[static_cast<std::size_t>(i)] =
                std::make_unique<ChangeColorEventData>(i + 1, kLineColors[static_cast<std::size_t>(i)]);
        }
        // The palette is already stored here, so the colors() call inside reShuffleColors()
        // returns it at once instead of building again.
        reShuffleColors();
    }
    return *state().palette;
}

ColorUtils::State& ColorUtils::state() { return GameContext::current().state<State>(); }

ChangeColorEventData& ColorUtils::getCurrentGameColor() {
    return *colors()[static_cast<std::size_t>(state().lastColorIndex)];
}

void ColorUtils::goToNextColor() {
    colors();
    if (state().lastColorIndex < kPaletteSize - 1) {
        ++state().lastColorIndex;
        return;
    }
    reShuffleColors();
    state().lastColorIndex = 0;
}

void ColorUtils::reShuffleColors() {
    Palette& entries = colors();
    Random* random = contextRandom();
    // Without a random source the entries stay as they are, and goToNextColor() still goes back to
    // index 0, so the same order repeats.
    if (random == nullptr) {
        Log::error("ColorUtils: no random source in the game context; the palette keeps its order");
        return;
    }
    const std::array<int, kPaletteSize> swaps = PaletteShuffle::drawSwaps(*random);
    // Each swap works on the result of the one before: if the first two values are 2 and 2, A B C
    // becomes C B A, then C A B.
    for (std::size_t i = 0; i < swaps.size(); ++i) std::swap(entries[i], entries[static_cast<std::size_t>(swaps[i])]);
}

std::int32_t ColorUtils::getLastColorIndex() { return state().lastColorIndex; }

void ColorUtils::setLastColorIndex(std::int32_t index) {
    colors();
    // An index outside the palette lands on the nearest end: 12 gives 8 and -1 gives 0.
    state().lastColorIndex = std::clamp(index, 0, kPaletteSize - 1);
}

Color ColorUtils::getLaneColor(int laneNumberFromRight) {
    if (laneNumberFromRight < 1 || laneNumberFromRight > kLaneColorCount) return Color::white();
    return kLaneColors[static_cast<std::size_t>(laneNumberFromRight - 1)];
}

void ColorUtils::reset() {
    state().palette.reset();
    state().lastColorIndex = 0;
}

}  // namespace beatfall
