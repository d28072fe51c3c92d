/*
 * Records an unlock in three places: the list of unlocked ids, the list of songs with records, and
 * the song's own flag. Whether a song is open is read from the flag alone, so an unreadable list
 * does not lock it.
 */
#include "economy/rules/SongUnlocks.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "economy/rules/ProgressKeys.h"
#include "economy/rules/SongIdList.h"
#include "economy/rules/SongRecordIds.h"
#include "engine/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameContext.h"

namespace beatfall {
namespace {

PreferenceStore& store() { return GameContext::current().store(); }

}  // namespace

void SongUnlocks::setUnlocked(std::int32_t id) {
    std::vector<std::int32_t> ids = unlockedIds();
    // Both searches need ascending ids, which unlockedIds ensures by normalising what it reads.
    if (!std::binary_search(ids.begin(), ids.end(), id)) {
        ids.insert(std::upper_bound(ids.begin(), ids.end(), id), id);
        store().setString(ProgressKeys::kUnlockedIds, SongIdList::join(ids));
    }
    // The flag is written last: if an earlier write throws, the song may be listed but does not
    // yet read as unlocked.
    SongRecordIds::add(id);
    store().setInt(ProgressKeys::ofSong(ProgressKeys::kUnlockedPrefix, id), 1);
}

bool SongUnlocks::isUnlocked(std::int32_t id) {
    return store().getInt(ProgressKeys::ofSong(ProgressKeys::kUnlockedPrefix, id), 0) == 1;
}

std::vector<std::int32_t> SongUnlocks::unlockedIds() {
    const std::string text = store().getString(ProgressKeys::kUnlockedIds, "");
    std::optional<std::vector<std::int32_t>> ids = SongIdList::parse(text);
    if (!ids) {
        Log::error("song unlocks: the list of unlocked ids \"", text, "\" is unreadable; it reads as empty");
        return {};
    }
    SongIdList::normalise(*ids);
    return *ids;
}

}  // namespace beatfall
