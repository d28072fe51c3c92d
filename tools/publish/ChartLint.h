#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "level/rules/ChartLines.h"
#include "level/rules/LevelValidator.h"
#include "level/rules/MusicItem.h"

namespace beatfall {

// What keeps a chart from being published with its song: everything the level validator refuses, and what the
// play would stumble on with this very audio: moments repeated (beyond a double beat) or after the song or the
// level's end, held notes that overlap or outlast the song, and an end far beyond the audio.
class ChartLint {
public:
    // A level's end may run past its audio by a short silence, not more.
    static constexpr std::int32_t kMostPastAudioMilliseconds = 5000;

    // `endTimeLine`: where the chart sets its end (a JSON chart's "endTime", a text chart's last beat).
    static std::vector<LevelValidator::Problem> problemsOf(const MusicItem& level, const ChartLines& lines,
                                                           double audioSeconds,
                                                           std::optional<std::size_t> endTimeLine = std::nullopt);
};

}  // namespace beatfall
