#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace beatfall {

// Where the entries of a level read from a text chart came from: for each of the level's moment lists (in the order
// of MusicItem::momentLists()), the chart line (counted from 1) of each of its entries. Messages about a chart can
// then point at lines, which is what its author sees. Empty for a level that was not read from a chart.
struct ChartLines {
    std::array<std::vector<std::size_t>, 10> entries;
    // Where the chart sets its end: a JSON chart's "endTime", a text chart's last beat.
    std::optional<std::size_t> endTimeLine;
    // Lines the reader did not take as written: what it passed over (a space for the tab, an unknown tag, a time
    // that is not a number) or read more loosely than their author may think (a mixed-case tag, a negative time).
    // Authors are told of them; the game plays the chart as its reader read it.
    struct LineFault {
        std::size_t line = 0;
        std::string reason;
    };
    std::vector<LineFault> faults;
    // The start of a held note left without its end line (the play needs whole pairs), which the reader dropped.
    struct UnpairedStart {
        std::string_view list;
        std::size_t line = 0;
        int moment = 0;
    };
    std::vector<UnpairedStart> unpairedStarts;

    // The line of entry `index` of the list named `list`; empty when the level did not come from a chart.
    std::optional<std::size_t> lineOf(std::string_view list, std::size_t index) const;
};

}  // namespace beatfall
