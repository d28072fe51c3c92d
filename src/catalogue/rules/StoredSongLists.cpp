/*
 * Keeps one song list per address in the preference store and merges each fresh answer with it.
 * remember reads the previous list through lastOf, adds what should survive, then overwrites it,
 * so a song carried over once is considered again next time.
 */
#include "catalogue/rules/StoredSongLists.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/ContentCache.h"
#include "game/GameContext.h"
#include "game/JsonHelper.h"
#include "game/StableHash.h"

namespace beatfall {

std::string StoredSongLists::keyOf(std::string_view address) { return kKeyPrefix + StableHash::hexOf(address); }

std::optional<std::vector<MusicItemWrapper>> StoredSongLists::lastOf(std::string_view address) {
    const std::string text = GameContext::current().store().getString(keyOf(address), "");
    // An address never stored and one stored as empty text look the same here: both give no list.
    if (text.empty()) return std::nullopt;
    try {
        return JsonHelper::FromJson<MusicItemWrapper>(text);
    } catch (const std::exception& error) {
        Log::warning("the stored song list of ", address, " does not read (", error.what(), "); it is not shown");
        return std::nullopt;
    }
}

std::vector<MusicItemWrapper> StoredSongLists::remember(std::string_view address,
                                                        const std::vector<MusicItemWrapper>& songs) {
    std::vector<MusicItemWrapper> kept = songs;
    if (const auto last = lastOf(address)) {
        const ContentCache cache = ContentCache::onDevice();
        for (const MusicItemWrapper& earlier : *last) {
            const bool listed = std::any_of(songs.begin(), songs.end(),
                                            [&](const MusicItemWrapper& song) { return song.id == earlier.id; });
            // With 1, 2, 3 stored, 1 and 4 in the answer, and only song 2's files complete on the
            // device, the result is 1, 4, 2.
            if (!listed && cache.hasSongFiles(earlier.id)) kept.push_back(earlier);
        }
    }
    try {
        // A failed write is only logged, so the caller still gets the merged list.
        GameContext::current().store().setString(keyOf(address), JsonHelper::ToJson(kept, false));
    } catch (const std::exception& error) {
        Log::error("cannot store the song list of ", address, ": ", error.what());
    }
    return kept;
}

}  // namespace beatfall
