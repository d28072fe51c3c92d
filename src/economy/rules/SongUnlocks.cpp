/*
 * Keeps each song's unlock in two places of the store: a record of its own, which answers
 * isUnlocked, and a shared list of ids, which lets others find those records. setUnlocked keeps
 * the two in step, and the list is parsed anew from its text at each use.
 */
#include "economy/rules/SongUnlocks.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "economy/rules/ProgressKeys.h"
#include "engine/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameContext.h"

namespace beatfall {
namespace {

PreferenceStore& store() { return GameContext::current().store(); }

std::vector<std::int32_t> parseIds(std::string_view text) {
    std::vector<std::int32_t> ids;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        std::int32_t id = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), id);
        // One bad item voids the whole list: "3,,7" and "3,x" both give no ids. A trailing comma
        // as in "3,7," passes, because the loop ends on the empty rest.
        if (item.empty() || error != std::errc() || end != item.data() + item.size()) {
            Log::error("song unlocks: the list of unlocked ids is unreadable at \"", item, "\"");
            return {};
        }
        ids.push_back(id);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return ids;
}

std::string joined(const std::vector<std::int32_t>& ids) {
    std::string text;
    for (std::int32_t id : ids) {
        if (!text.empty()) text += ',';
        text += std::to_string(id);
    }
    return text;
}

}  // namespace

void SongUnlocks::setUnlocked(std::int32_t id) {
    std::vector<std::int32_t> ids = unlockedIds();
    // The search relies on unlockedIds returning ascending ids. The list is written before the
    // record, so a stop between the two leaves a listed id without a record, which the export
    // skips, rather than a record it cannot find.
    if (!std::binary_search(ids.begin(), ids.end(), id)) {
        ids.insert(std::upper_bound(ids.begin(), ids.end(), id), id);
        store().setString(ProgressKeys::kUnlockedIds, joined(ids));
    }
    store().setInt(ProgressKeys::ofSong(ProgressKeys::kUnlockedPrefix, id), 1);
}

bool SongUnlocks::isUnlocked(std::int32_t id) {
    return store().getInt(ProgressKeys::ofSong(ProgressKeys::kUnlockedPrefix, id), 0) == 1;
}

std::vector<std::int32_t> SongUnlocks::unlockedIds() {
    std::vector<std::int32_t> ids = parseIds(store().getString(ProgressKeys::kUnlockedIds, ""));
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

}  // namespace beatfall
