/*
 * Finds a chart line by list name: a list's slot in momentLists() is also its slot in entries.
 */
#include "level/rules/ChartLines.h"

#include "level/rules/MusicItem.h"

namespace beatfall {

std::optional<std::size_t> ChartLines::lineOf(std::string_view list, std::size_t index) const {
    const auto& lists = MusicItem::momentLists();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (lists[i].first != list) continue;
        // A level without chart lines ends here.
        if (index >= entries[i].size()) return std::nullopt;
        return entries[i][index];
    }
    return std::nullopt;
}

}  // namespace beatfall
