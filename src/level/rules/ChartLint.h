#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/rules/ChartLines.h"
#include "level/rules/LevelValidator.h"
#include "level/rules/MusicItem.h"

namespace beatfall {

// What keeps a chart from being published with its song: every line its reader could not take as written,
// everything the level validator refuses, and what the play would stumble on with this very audio: moments repeated
// (beyond a double beat) or after the song or the level's end, held notes that overlap or outlast the song, and an
// end far beyond the audio. The chart library's checks: the publisher runs them, and so may any tool that takes in
// charts.
class ChartLint {
public:
    // A level's end may run past its audio by a short silence, not more.
    static constexpr std::int32_t kMostPastAudioMilliseconds = 5000;

    // Every problem, one per chart line (the most telling when one fault breaks several rules), in the chart's order;
    // what points at no line comes first. `lines` also brings what the chart's reader could not take as written.
    static std::vector<LevelValidator::Problem> problemsOf(const MusicItem& level, const ChartLines& lines,
                                                           double audioSeconds);
};

}  // namespace beatfall
