/*
 * Upgrades stored data in one pass that the stored version number steers. run() reads that number,
 * writes the new one, then hands out gifts; version 2 stops there, while older and unset versions
 * go on to the star conversion and the move of the song files. convertOldStars() must run just
 * once over the same data, since it writes new star counts over the old totals it reads.
 */
#include "catalogue/rules/DataMigration.h"

#include <algorithm>

#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameContext.h"
#include "game/MusicItemWrapper.h"

namespace beatfall {
namespace {

constexpr std::int32_t kStarsPerTier = 3;
constexpr std::int32_t kOldTopStars = 12;

MusicItemWrapper tutorialEntry() {
    const Settings* settings = GameContext::current().settings;
    MusicItemWrapper entry;
    entry.id = MusicItemWrapper::kTutorialId;
    if (settings != nullptr) {
        entry.title = settings->text("tutorialTitle");
        entry.leaderboardId = settings->text("tutorialLeaderboardId");
    }
    return entry;
}

}  // namespace

LevelCounts DataMigration::rewardsOfOldStars(std::int32_t oldStars) {
    if (oldStars < 1 || oldStars > kOldTopStars) return LevelCounts{};
    // Each tier of three fills before the next starts: stars, then crowns, cups and diamonds.
    const auto tier = [oldStars](std::int32_t index) {
        return std::clamp(oldStars - index * kStarsPerTier, 0, kStarsPerTier);
    };
    // 7 old stars give tiers of 3, 3, 1 and 0: 3 stars, 3 crowns, 1 cup and no diamonds.
    return LevelCounts{.crownCount = tier(1), .cupCount = tier(2), .DiamondCount = tier(3), .starCount = tier(0)};
}

DataMigration::Report DataMigration::run(const std::filesystem::path& legacyRoot, const ContentCache& cache) {
    PreferenceStore& store = GameContext::current().store();
    Report report;
    // A store without the key reads as 0, the one value for which the tutorial entry is inserted.
    report.fromVersion = store.getInt(DB_VERSION, 0);
    const std::int32_t v = report.fromVersion;
    if (v >= dbVersion) return report;
    report.ran = true;
    store.setInt(DB_VERSION, dbVersion);
    if (v == 0) DBUtils::insertMusicInDb(tutorialEntry());
    if (v == 0 || v == 1 || v < 0) HeartUtils::increaseCoin(kCoinGift);
    HeartUtils::increaseFastBooster(kFastBoosterGift);
    HeartUtils::increaseShieldBooster(kShieldBoosterGift);
    HeartUtils::increaseErrorBooster(kErrorBoosterGift);
    if (v == 2) return report;
    convertOldStars();
    report.skippedSongs = DBUtils::UpdateDBforNewZirvan4(legacyRoot, cache);
    Log::debug("stored data brought from version ", v, " to ", dbVersion);
    return report;
}

void DataMigration::convertOldStars() {
    // A second pass would lose rewards: 12 becomes 3 of each kind, and 3 read again would give 3
    // stars and set the rest to 0.
    for (const MusicItemWrapper& song : DBUtils::getDbMusic()) {
        const LevelCounts counts = rewardsOfOldStars(DBUtils::getStarsCount(song.id));
        DBUtils::setStarsCountForece(song.id, counts.starCount);
        DBUtils::setCrownCount(song.id, counts.crownCount);
        DBUtils::setCupCount(song.id, counts.cupCount);
        DBUtils::setDiamondCount(song.id, counts.DiamondCount);
    }
}

}  // namespace beatfall
