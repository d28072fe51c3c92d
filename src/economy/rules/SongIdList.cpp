/*
 * Turns the stored comma-separated text into ids and back. Parsing and joining keep order and
 * repeats as they find them, so callers that need a sorted list without repeats call normalise
 * themselves.
 */
#include "economy/rules/SongIdList.h"

#include <algorithm>
#include <charconv>

namespace beatfall {

// For "7,12" the first round takes "7" and leaves "12"; the second finds no comma and empties the
// text, which ends the loop.
std::optional<std::vector<std::int32_t>> SongIdList::parse(std::string_view text) {
    std::vector<std::int32_t> ids;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        std::int32_t id = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), id);
        if (item.empty() || error != std::errc() || end != item.data() + item.size()) return std::nullopt;
        ids.push_back(id);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return ids;
}

std::string SongIdList::join(const std::vector<std::int32_t>& ids) {
    std::string text;
    for (std::int32_t id : ids) {
        if (!text.empty()) text += ',';
        text += std::to_string(id);
    }
    return text;
}

// std::unique drops only neighbouring repeats, hence the sort first: 5,2,5 becomes 2,5,5 and then
// 2,5.
void SongIdList::normalise(std::vector<std::int32_t>& ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

}  // namespace beatfall
