/*
 * Finds a level on the catalogue over HTTP and keeps it in memory for later requests. levelJson
 * looks in the kept levels first, then in the known level addresses, and has readSongLists walk
 * the category and song lists only when the id is in neither. One mutex guards both maps and stays
 * held during the downloads, so a second request for the same level waits and then finds it kept.
 * errorAllowance stands apart: it touches neither map and takes no lock.
 */
#include "server/CatalogueLevelSource.h"

#include <httplib.h>

#include <vector>

#include "catalogue/rules/ContentAddresses.h"
#include "catalogue/rules/ServerAnswers.h"
#include "engine/Log.h"
#include "level/rules/MusicItem.h"

namespace beatfall {

CatalogueLevelSource::CatalogueLevelSource(std::string catalogueUrl, LevelCipher cipher)
    : catalogueUrl_(std::move(catalogueUrl)), cipher_(std::move(cipher)) {}

std::optional<std::string> CatalogueLevelSource::fetch(const std::string& url) const {
    // "http://host:port/path": httplib takes the origin and the path apart.
    const auto pathStart = url.find('/', url.find("://") + 3);
    const std::string origin = url.substr(0, pathStart);
    const std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    httplib::Client client(origin);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const httplib::Result result = client.Get(path);
    if (!result || result->status != 200 || result->body.size() > ServerAnswers::kMaxJsonBytes) {
        Log::warning("scores: the catalogue did not serve ", url);
        return std::nullopt;
    }
    return result->body;
}

ErrorAllowance::Amounts CatalogueLevelSource::errorAllowance() const {
    const auto text = fetch(ContentAddresses(catalogueUrl_).configuration(ContentAddresses::newNonce()));
    if (!text) return ErrorAllowance::Amounts::defaults();
    try {
        return ErrorAllowance::Amounts::ofConfigurationText(*text);
    } catch (const std::exception& error) {
        Log::warning("scores: the catalogue's configuration does not read (", error.what(), "); judging by its defaults");
        return ErrorAllowance::Amounts::defaults();
    }
}

// Expects the caller to hold `mutex_`. Addresses are added or replaced, never removed, so a failed
// read leaves the earlier ones usable; an id listed twice keeps the last address.
void CatalogueLevelSource::readSongLists() {
    const ContentAddresses addresses(catalogueUrl_);
    const auto categoryList = fetch(addresses.categoryList(ContentAddresses::newNonce()));
    if (!categoryList) return;
    std::vector<std::string> dropped;
    for (const CategoryItem& category : ServerAnswers::categories(*categoryList, dropped)) {
        std::string why;
        const auto listUrl = addresses.follow(category.musicList, why);
        const auto songList = listUrl ? fetch(*listUrl) : std::nullopt;
        // One category that cannot be fetched does not stop the others from being read.
        if (!songList) continue;
        for (const MusicItemWrapper& song : ServerAnswers::songs(*songList, dropped)) {
            if (const auto levelUrl = addresses.follow(song.metadataUrl, why)) levelUrls_[song.id] = *levelUrl;
        }
    }
}

std::optional<std::string> CatalogueLevelSource::levelJson(std::int64_t levelId) {
    std::lock_guard lock(mutex_);
    if (const auto known = levels_.find(levelId); known != levels_.end()) return known->second;
    if (!levelUrls_.contains(levelId)) readSongLists();
    const auto url = levelUrls_.find(levelId);
    if (url == levelUrls_.end()) return std::nullopt;
    const auto cipherText = fetch(url->second);
    if (!cipherText) return std::nullopt;
    try {
        // Reading the level and writing it out again gives MusicItem's own JSON, not the bytes the
        // catalogue served. Failures are not kept, so the next request fetches again.
        std::string json = MusicItem::fromJson(cipher_.decrypt(*cipherText)).toJson();
        return levels_[levelId] = std::move(json);
    } catch (const std::exception& error) {
        Log::warning("scores: the catalogue's level ", levelId, " does not read: ", error.what());
        return std::nullopt;
    }
}

}  // namespace beatfall
