#pragma once

#include <string_view>
#include <vector>

#include "level/rules/ImportedChart.h"

namespace beatfall {

// Reads a StepMania song, ".sm" or ".ssc": every chart one player plays (not couple or routine charts, which need
// two), its notes timed by the song's clock (StepManiaTiming; an ".ssc" chart may keep a clock of its own). Taps,
// held notes and rolls are kept, rolls as held notes; mines, lifts, fakes and notes in warps are left out.
class StepManiaChart {
public:
    enum class Dialect { Sm, Ssc };

    // Throws ChartImportError when the text is not a StepMania song, or no chart in it can be played.
    static std::vector<ImportedChart> read(std::string_view text, Dialect dialect);
};

}  // namespace beatfall
