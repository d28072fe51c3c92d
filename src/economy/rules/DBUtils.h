#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "game/CategoryItem.h"
#include "game/ContentCache.h"
#include "game/LevelCounts.h"
#include "game/MusicItemWrapper.h"

namespace beatfall {

// The game's record keeper over the encrypted preference store of the installed game context: the local song
// list (every downloaded song and the tutorial), the category list, the reward counts and best score of each song
// and the player's total score. Class-wide; nothing is held in memory: every read goes to the store, every change
// is written at once, the lists whole.
//
// A stored list that cannot be read (damaged, or written by something else) reads as empty and is logged; before
// anything overwrites it, its text is kept once under a backup key (ProgressKeys), so a player's song list is
// never lost to a bad write. Writes throw PreferenceStoreError when the store cannot commit them; the stored value
// is then unchanged.
class DBUtils {
public:
    using LevelCounts = beatfall::LevelCounts;

    // Two marks of a score that is not credible.
    static constexpr std::int32_t kIncredibleBest = 69;
    static constexpr std::int32_t kIncredibleTotal = 6969;
    static constexpr std::int64_t kLowestIncredibleTotal = 500000001;

    // Song list (insertion order; reversed: newest first). With `loadLevels` each entry carries its reward counts.
    static std::vector<MusicItemWrapper> getDbMusic(bool reversOrder = false, bool loadLevels = false);
    // Appends the entry unless one with its id is stored already (the stored one is then left as it is).
    static void insertMusicInDb(const MusicItemWrapper& entry);
    // Copies the server's description onto each stored entry it still lists (the first one with the same id);
    // entries the server no longer lists stay, server entries not stored are not added.
    static void updateDBItems(const std::vector<MusicItemWrapper>& serverItems);

    static void addOrUpdateCategories(const std::vector<CategoryItem>& serverItems);
    static std::vector<CategoryItem> getCategories();

    static std::int32_t getStarsCount(std::int32_t id);
    static std::int32_t getCrownCount(std::int32_t id);
    static std::int32_t getCupCount(std::int32_t id);
    static std::int32_t getDiamondCount(std::int32_t id);
    // Each raises the stored count to `n`; a count never goes down through them.
    static void setStarsCount(std::int32_t id, std::int32_t n);
    static void setCrownCount(std::int32_t id, std::int32_t n);
    static void setCupCount(std::int32_t id, std::int32_t n);
    static void setDiamondCount(std::int32_t id, std::int32_t n);
    // Writes the star count as given; for the conversion of old saves only.
    static void setStarsCountForece(std::int32_t id, std::int32_t n);
    static LevelCounts getLevelCounts(std::int32_t id);
    // The sums over the songs of the local song list (saturating).
    static LevelCounts getAllMusicLevelCounts();

    // The total over every play; a stored 500000001 or more reads as 6969.
    static std::int32_t getTrustedScore();
    // Stores the score, or 6969 for 500000001 or more. Worked out in 64 bits: a sum of scores may pass 32 bits.
    static void setTrustedScore(std::int64_t score);
    // The song's best; a stored value above `msl` reads as 69.
    static std::int32_t getMusicBest(std::int32_t id, std::int64_t msl);
    // A best above `msl` is not credible and stores 69; otherwise it is stored only when it beats the stored best.
    static void setMusicBest(std::int32_t id, std::int64_t best, std::int64_t msl);
    // A value from the song's online leaderboard becomes the best only when best < value <= msl, so a board
    // answer above the ceiling never replaces a real best with 69. Returns whether it was adopted.
    static bool adoptLeaderboardBest(std::int32_t id, std::int64_t value, std::int64_t msl);

    // The one-time move of the song files an older version kept in the data folder (`legacyRoot`):
    // "musics/<id>.mp3", "musics/previews/<id>.mp3" and "musicsMetadatas/<id>.txt" (a plain level, enciphered on
    // the way, with a line break after it), for each stored song in order. A file already in the cache is never
    // overwritten; the old one is deleted all the same. A song whose files cannot be moved is logged and skipped,
    // and the others still move; returns the ids skipped. The old folders stay.
    static std::vector<std::int32_t> UpdateDBforNewZirvan4(const std::filesystem::path& legacyRoot,
                                                           const ContentCache& cache);
};

}  // namespace beatfall
