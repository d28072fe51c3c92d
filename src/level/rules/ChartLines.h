#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace beatfall {

// Where the entries of a level read from a text chart came from: for each of the level's moment lists (in the order
// of MusicItem::momentLists()), the chart line (counted from 1) of each of its entries. Messages about a chart can
// then point at lines, which is what its author sees. Empty for a level that was not read from a chart.
struct ChartLines {
    std::array<std::vector<std::size_t>, 10> entries;
    // Lines the reader passed over: a tag whose time is not a number, and the start of a held note left without
    // its end line (the play needs whole pairs). Authors are told of them; the game plays the chart without them.
    std::vector<std::size_t> unreadTimes;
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
