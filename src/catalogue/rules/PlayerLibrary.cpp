/*
 * Picks the player's own songs out of the stored song list afresh on every call, keeping no state
 * between calls, and puts their category at the front only when that pick is not empty.
 */
#include "catalogue/rules/PlayerLibrary.h"

#include <algorithm>
#include <exception>

#include "economy/rules/DBUtils.h"
#include "engine/Log.h"
#include "game/ContentCache.h"
#include "game/ImportedSongIds.h"

namespace beatfall {

std::vector<MusicItemWrapper> PlayerLibrary::songs() {
    std::vector<MusicItemWrapper> songs;
    try {
        const ContentCache cache = ContentCache::onDevice();
        for (const MusicItemWrapper& song : DBUtils::getDbMusic(true)) {
            if (ImportedSongIds::isImported(song.id) && cache.hasSongFiles(song.id)) songs.push_back(song);
        }
    } catch (const std::exception& error) {
        Log::error("the player's own songs cannot be read: ", error.what());
    }
    return songs;
}

std::vector<CategoryItem> PlayerLibrary::withLibrary(std::vector<CategoryItem> categories) {
    // Goes before the empty check, so a category already carrying this id is removed even when the
    // library has no song, and it cannot appear twice.
    std::erase_if(categories, [](const CategoryItem& category) { return category.id == kCategoryId; });
    if (songs().empty()) return categories;
    categories.insert(categories.begin(),
                      CategoryItem{std::string(kCategoryId), std::string(kName), "", std::string(kListAddress)});
    return categories;
}

}  // namespace beatfall
