/*
 * Keeps the stored list of songs with records, rebuilding it from the unlocked ids and the song
 * list when it is absent or unreadable. Only adding an id rebuilds and writes; reading the ids
 * leaves the store as it is.
 */
#include "economy/rules/SongRecordIds.h"

#include <algorithm>
#include <optional>
#include <string>

#include "economy/rules/DBUtils.h"
#include "economy/rules/ProgressKeys.h"
#include "economy/rules/SongIdList.h"
#include "economy/rules/SongUnlocks.h"
#include "engine/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameContext.h"

namespace beatfall {
namespace {

PreferenceStore& store() { return GameContext::current().store(); }

// What the other lists know, for a store that has no readable list of its own.
std::vector<std::int32_t> idsKnownElsewhere() {
    std::vector<std::int32_t> ids = SongUnlocks::unlockedIds();
    for (const MusicItemWrapper& song : DBUtils::getDbMusic()) ids.push_back(song.id);
    return ids;
}

// Nothing means absent or unreadable, which add answers with a rebuild; a stored empty text is a
// valid empty list and causes none.
std::optional<std::vector<std::int32_t>> storedIds() {
    if (!store().hasKey(ProgressKeys::kRecordIds)) return std::nullopt;
    const std::string text = store().getString(ProgressKeys::kRecordIds, "");
    std::optional<std::vector<std::int32_t>> ids = SongIdList::parse(text);
    if (!ids) Log::error("records: the list of songs with records \"", text, "\" is unreadable");
    return ids;
}

}  // namespace

void SongRecordIds::add(std::int32_t id) {
    std::optional<std::vector<std::int32_t>> ids = storedIds();
    // An id already listed returns without a write, so add can be called before every record.
    if (ids && std::find(ids->begin(), ids->end(), id) != ids->end()) return;
    if (!ids) ids = idsKnownElsewhere();
    ids->push_back(id);
    // A rebuilt list may name a song twice, once from each source, and may already hold the new
    // id.
    SongIdList::normalise(*ids);
    store().setString(ProgressKeys::kRecordIds, SongIdList::join(*ids));
}

std::vector<std::int32_t> SongRecordIds::ids() {
    std::vector<std::int32_t> ids = storedIds().value_or(std::vector<std::int32_t>{});
    SongIdList::normalise(ids);
    return ids;
}

}  // namespace beatfall
