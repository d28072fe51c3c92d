/*
 * Reads and writes the player's song list, categories, reward counts and scores in the preference
 * store, and moves old song files into the content cache. The lists are read whole, changed and
 * written back whole, while counts and bests are separate integers keyed by a prefix and the song
 * id. Setters for these per-song integers end in writeSongRecord, which also registers the id.
 * Score limits are applied both on writing and on reading, so a value stored by other means is
 * still checked. The file move reports failure by exceptions, caught song by song.
 */
#include "economy/rules/DBUtils.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "economy/rules/ProgressKeys.h"
#include "economy/rules/SongRecordIds.h"
#include "economy/rules/StoredList.h"
#include "engine/Int32Range.h"
#include "engine/Log.h"
#include "engine/TextFile.h"
#include "engine/net/PartialFile.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameContext.h"
#include "services/AndroidCaller.h"

namespace beatfall {
namespace {

// Looked up on each call, so a change of the current context takes effect at once.
PreferenceStore& store() { return GameContext::current().store(); }

const StoredList<MusicItemWrapper> songList{ProgressKeys::kSongList, ProgressKeys::kSongListBackup, "song list"};
const StoredList<CategoryItem> categoryList{ProgressKeys::kCategories, ProgressKeys::kCategoriesBackup,
                                            "category list"};

std::int32_t countOf(std::string_view prefix, std::int32_t id) {
    return store().getInt(ProgressKeys::ofSong(prefix, id), 0);
}

// Every per-song record is written through here, so the song is listed among those with records first.
void writeSongRecord(std::string_view prefix, std::int32_t id, std::int32_t value) {
    // If the second write throws, the song is listed without a new record, which reads as before.
    // In the other order a record could exist for a song that is not listed.
    SongRecordIds::add(id);
    store().setInt(ProgressKeys::ofSong(prefix, id), value);
}

void raiseCount(std::string_view prefix, std::int32_t id, std::int32_t n) {
    // With 2 stored, 3 is written while 2 and 1 are ignored. A song without a record counts as 0,
    // so zero or less creates none.
    if (n > countOf(prefix, id)) writeSongRecord(prefix, id, n);
}

std::int32_t saturated(std::int64_t value) { return Int32Range::saturate(value); }

bool isThere(const std::filesystem::path& path) {
    std::error_code error;
    const bool found = std::filesystem::exists(path, error);
    // A missing file is not an error here and gives false. A real error throws, so that a file
    // that can't be examined is not taken for an absent one.
    if (error) throw std::runtime_error("cannot look at " + path.string() + ": " + error.message());
    return found;
}

void removeOld(const std::filesystem::path& old) {
    std::error_code error;
    // Removing a file that is already gone sets no error, so it passes quietly.
    std::filesystem::remove(old, error);
    if (error) throw std::runtime_error("cannot delete " + old.string() + ": " + error.message());
}

// Written beside the target and renamed over it: a move cut short never leaves half a file that counts as a song.
void writeWhole(const std::filesystem::path& target, const std::string& bytes) {
    PartialFile partial(target);
    std::string failure = partial.write(bytes.data(), bytes.size());
    // Both calls return an empty string on success. The commit is tried only after a complete
    // write, so a failed write leaves the target as it was.
    if (failure.empty()) failure = partial.commit();
    if (!failure.empty()) throw std::runtime_error(failure);
}

std::string readWhole(const std::filesystem::path& file) {
    std::optional<std::string> text = TextFile::read(file);
    if (!text) throw std::runtime_error("cannot read " + file.string());
    return std::move(*text);
}

// Audio and previews move as they are; the old level is plain text and is enciphered on its way.
void moveOldFile(const std::filesystem::path& old, const std::filesystem::path& present, bool encipher) {
    // Nothing to do when the old file is gone, which makes it possible to run the move again after
    // it was cut short.
    if (!isThere(old)) return;
    if (!isThere(present)) {
        const std::string bytes = readWhole(old);
        writeWhole(present, encipher ? AndroidCaller::encrypt(bytes) + "\n" : bytes);
    }
    // Deleting comes last: if reading or writing throws, the old file is still there for another
    // try. If the run stops between the write and this line, the next one finds both files, skips
    // the copy and deletes the old one.
    removeOld(old);
}

}  // namespace

std::vector<MusicItemWrapper> DBUtils::getDbMusic(bool reversOrder, bool loadLevels) {
    std::vector<MusicItemWrapper> songs = songList.read();
    if (reversOrder) std::reverse(songs.begin(), songs.end());
    if (loadLevels) {
        // The counts are not part of what is read from the list; they are looked up by song id,
        // one song at a time.
        for (MusicItemWrapper& song : songs) song.setLevel(getLevelCounts(song.id));
    }
    return songs;
}

void DBUtils::insertMusicInDb(const MusicItemWrapper& entry) {
    std::vector<MusicItemWrapper> songs = songList.read();
    // The id alone decides, so an entry with new details but a known id changes nothing;
    // updateDBItems is the way to refresh those.
    const bool stored = std::any_of(songs.begin(), songs.end(), [&](const auto& song) { return song.id == entry.id; });
    if (stored) return;
    songs.push_back(entry);
    songList.write(songs);
}

void DBUtils::updateDBItems(const std::vector<MusicItemWrapper>& serverItems) {
    std::vector<MusicItemWrapper> songs = songList.read();
    for (MusicItemWrapper& song : songs) {
        auto server =
            std::find_if(serverItems.begin(), serverItems.end(), [&](const auto& item) { return item.id == song.id; });
        if (server == serverItems.end()) continue;
        // Fields are copied one by one so that whatever else the stored entry holds survives. A
        // new server field must be added here to reach songs already stored.
        song.title = server->title;
        song.previewUrl = server->previewUrl;
        song.metadataUrl = server->metadataUrl;
        song.viedoNeeded = server->viedoNeeded;
        song.minStar = server->minStar;
        song.minCrown = server->minCrown;
        song.minCup = server->minCup;
        song.minDiamond = server->minDiamond;
        song.minScore = server->minScore;
        song.coinPrice = server->coinPrice;
        song.leaderboardId = server->leaderboardId;
        song.msl = server->msl;
    }
    songList.write(songs);
}

void DBUtils::addOrUpdateCategories(const std::vector<CategoryItem>& serverItems) { categoryList.write(serverItems); }

std::vector<CategoryItem> DBUtils::getCategories() { return categoryList.read(); }

std::int32_t DBUtils::getStarsCount(std::int32_t id) { return countOf(ProgressKeys::kStarsPrefix, id); }
std::int32_t DBUtils::getCrownCount(std::int32_t id) { return countOf(ProgressKeys::kCrownsPrefix, id); }
std::int32_t DBUtils::getCupCount(std::int32_t id) { return countOf(ProgressKeys::kCupsPrefix, id); }
std::int32_t DBUtils::getDiamondCount(std::int32_t id) { return countOf(ProgressKeys::kDiamondsPrefix, id); }

void DBUtils::setStarsCount(std::int32_t id, std::int32_t n) { raiseCount(ProgressKeys::kStarsPrefix, id, n); }
void DBUtils::setCrownCount(std::int32_t id, std::int32_t n) { raiseCount(ProgressKeys::kCrownsPrefix, id, n); }
void DBUtils::setCupCount(std::int32_t id, std::int32_t n) { raiseCount(ProgressKeys::kCupsPrefix, id, n); }
void DBUtils::setDiamondCount(std::int32_t id, std::int32_t n) { raiseCount(ProgressKeys::kDiamondsPrefix, id, n); }

// Skips the comparison in raiseCount, so it can lower a count: with 3 stored, passing 1 leaves 1.
void DBUtils::setStarsCountForece(std::int32_t id, std::int32_t n) {
    writeSongRecord(ProgressKeys::kStarsPrefix, id, n);
}

DBUtils::LevelCounts DBUtils::getLevelCounts(std::int32_t id) {
    // The values are given by position, so their order must match the fields of LevelCounts; the
    // totals below rely on the same order.
    return LevelCounts{getCrownCount(id), getCupCount(id), getDiamondCount(id), getStarsCount(id)};
}

DBUtils::LevelCounts DBUtils::getAllMusicLevelCounts() {
    // Summed in 64 bits and narrowed at the end, so many large counts cannot overflow on the way.
    // Songs with 3 and 2 stars add 5 to the star total.
    std::int64_t crowns = 0;
    std::int64_t cups = 0;
    std::int64_t diamonds = 0;
    std::int64_t stars = 0;
    for (const MusicItemWrapper& song : songList.read()) {
        const LevelCounts counts = getLevelCounts(song.id);
        crowns += counts.crownCount;
        cups += counts.cupCount;
        diamonds += counts.DiamondCount;
        stars += counts.starCount;
    }
    return LevelCounts{saturated(crowns), saturated(cups), saturated(diamonds), saturated(stars)};
}

std::int32_t DBUtils::getTrustedScore() {
    const std::int32_t stored = store().getInt(ProgressKeys::kTotalScore, 0);
    // The mark 6969 lies below the limit, so once stored it reads back unchanged. A stored
    // 500000000 is still returned as it is.
    return stored >= kLowestIncredibleTotal ? kIncredibleTotal : stored;
}

void DBUtils::setTrustedScore(std::int64_t score) {
    store().setInt(ProgressKeys::kTotalScore, score >= kLowestIncredibleTotal ? kIncredibleTotal : saturated(score));
}

std::int32_t DBUtils::getMusicBest(std::int32_t id, std::int64_t msl) {
    const std::int32_t stored = store().getInt(ProgressKeys::ofSong(ProgressKeys::kBestPrefix, id), 0);
    // The check uses the caller's ceiling, not one kept with the record, so the same record can
    // read differently: a stored 900 gives 900 with msl 1000, but 69 with msl 800.
    return stored > msl ? kIncredibleBest : stored;
}

void DBUtils::setMusicBest(std::int32_t id, std::int64_t best, std::int64_t msl) {
    if (best > msl) {
        // This replaces even a higher real best: with msl 1000 and 900 stored, a best of 1500
        // leaves 69. A later 200 then beats the 69 and is stored.
        writeSongRecord(ProgressKeys::kBestPrefix, id, kIncredibleBest);
    } else if (best > getMusicBest(id, msl)) {
        writeSongRecord(ProgressKeys::kBestPrefix, id, saturated(best));
    }
}

std::vector<std::int32_t> DBUtils::UpdateDBforNewZirvan4(const std::filesystem::path& legacyRoot,
                                                         const ContentCache& cache) {
    std::vector<std::int32_t> skipped;
    const std::filesystem::path oldMusics = legacyRoot / ContentCache::kMusicsFolder;
    const std::filesystem::path oldLevels = legacyRoot / ContentCache::kMetadataFolder;
    const std::filesystem::path oldPreviews = oldMusics / ContentCache::kPreviewsFolder;
    for (const MusicItemWrapper& song : songList.read()) {
        const std::string audioName = std::to_string(song.id) + ".mp3";
        // The try sits inside the loop so that one song's failure doesn't stop the rest. Within a
        // song the first failure ends its moves: if the level fails, the audio stays moved and the
        // preview is not tried. The id is recorded once, and a later run finds the remaining old
        // files where they were.
        try {
            moveOldFile(oldMusics / audioName, cache.musicFile(song.id), false);
            moveOldFile(oldLevels / (std::to_string(song.id) + ".txt"), cache.metadataFile(song.id), true);
            moveOldFile(oldPreviews / audioName, cache.previewFile(song.id), false);
        } catch (const std::exception& error) {
            Log::warning("the files of song ", song.id, " were not moved into the cache (", error.what(),
                         "); the other songs still are");
            skipped.push_back(song.id);
        }
    }
    return skipped;
}

bool DBUtils::adoptLeaderboardBest(std::int32_t id, std::int64_t value, std::int64_t msl) {
    // With msl 1000 and a best of 900, the values 950 and 1000 are adopted, while 900 and 1001 are
    // refused. Testing the ceiling here keeps setMusicBest out of its branch that stores 69.
    if (value > msl || value <= getMusicBest(id, msl)) return false;
    setMusicBest(id, value, msl);
    return true;
}

}  // namespace beatfall
