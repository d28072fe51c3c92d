#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "economy/rules/ProgressKeys.h"
#include "game/ContentCache.h"
#include "game/LevelCounts.h"

namespace beatfall {

// Brings what an older version of the game stored up to the current data version, once: the tutorial entry and a
// coin gift for a new player, the booster gifts, the conversion of old 12-star rewards into stars, crowns, cups and
// diamonds, and the move of old song files into the cache. The new version is written first, so a start cut short
// never gives the gifts twice.
class DataMigration {
public:
    static constexpr const char* DB_VERSION = ProgressKeys::kDataVersion;
    static constexpr std::int32_t dbVersion = ProgressKeys::kCurrentDataVersion;
    static constexpr std::int32_t kCoinGift = 100;
    static constexpr std::int32_t kFastBoosterGift = 4;
    static constexpr std::int32_t kShieldBoosterGift = 5;
    static constexpr std::int32_t kErrorBoosterGift = 3;

    struct Report {
        std::int32_t fromVersion = 0;
        bool ran = false;
        // Songs whose old files could not be moved (logged; the rest moved).
        std::vector<std::int32_t> skippedSongs;
    };

    // `legacyRoot` is the data folder the old version kept its files in; `cache` the present cache.
    static Report run(const std::filesystem::path& legacyRoot, const ContentCache& cache);
    // Old star count (0 to 12) to the four counts; anything else gives none.
    static LevelCounts rewardsOfOldStars(std::int32_t oldStars);

private:
    static void convertOldStars();
};

}  // namespace beatfall
