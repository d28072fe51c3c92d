#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "level/rules/ImportedChart.h"

namespace beatfall {

// The other games' chart files this game reads, told by their extension (in any case): ".osu" (osu!mania) gives
// its one difficulty, ".sm" and ".ssc" (StepMania) every chart for one player.
class ChartFormats {
public:
    static bool isChartFile(std::string_view fileName);
    // Throws ChartImportError, for a file of another extension too.
    static std::vector<ImportedChart> read(std::string_view text, std::string_view fileName);
    // The extension of a file name in lower case, with its dot (".osu").
    static std::string extensionOf(std::string_view fileName);
};

}  // namespace beatfall
