#pragma once

#include <string_view>

#include "level/rules/ImportedChart.h"

namespace beatfall {

// Reads one osu! beatmap (".osu", one difficulty) of osu!mania (mode 3): hit times in ms of the audio as the file
// writes them, held notes to their end times, the column from each object's x and the key count. Other modes are
// refused with the reason (their objects are aimed at, not keyed, and have no columns).
class OsuManiaChart {
public:
    static constexpr int kManiaMode = 3;
    // The playfield width osu! spreads a mania chart's columns over.
    static constexpr int kFieldWidth = 512;

    // Throws ChartImportError.
    static ImportedChart read(std::string_view text);
};

}  // namespace beatfall
