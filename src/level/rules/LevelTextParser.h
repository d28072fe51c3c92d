#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "level/rules/ChartLines.h"
#include "level/rules/MusicItem.h"

namespace beatfall {

// Reads a developer's chart: one "seconds<TAB>tag" event per line. The tag's last one or two characters decide the
// list ("B" beat, "BB" double beat, "A" held note, "AA" double held note, "S"/"SS" starter beats, "C" slow colour
// change); anything else is ignored. Only the lists are filled: id, title, endTime and musicUrl are the caller's.
class LevelTextParser {
public:
    // Never throws: a bad number is logged and its line adds nothing; a held-note list left with an unpaired last
    // start loses that start, with a warning, so the play controller only ever sees complete pairs.
    static MusicItem parse(std::string_view text);
    // The same, and the chart line each entry was read from, for messages that point into the chart.
    static MusicItem parse(std::string_view text, ChartLines& lines);

    // Seconds as written in a chart to whole milliseconds, truncated toward zero. Finite values beyond the 32-bit
    // range saturate; a product of positive infinity is stored as the lowest value, -2147483648.
    // Empty when the text is not a number (NaN included).
    static std::optional<int32_t> millisecondsFrom(std::string_view seconds);

    // A text chart's end time: the last entry of beatList, raised to the last end of a held note when later, plus
    // endTimeMargin. The last entries are used, not the greatest. Empty when beatList is empty: such a level cannot
    // be started.
    static constexpr int32_t endTimeMargin = 2000;
    // The identity of a chart that names none.
    static constexpr int32_t defaultId = -2;
    static constexpr std::string_view defaultTitle = "MUSIC_TITLE";
    static std::optional<int32_t> endTimeFor(const MusicItem& level);
};

}  // namespace beatfall
