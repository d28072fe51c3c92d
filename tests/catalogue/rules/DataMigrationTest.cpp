/*
 * Checks the one-time upgrade of stored progress and old song files to version 3. The fixture
 * fills a temporary store and legacy folder as an older game would have left them, and migrate
 * runs the upgrade on both. The stored version decides which gifts are given and whether old stars
 * are converted. Song files are moved into the cache one song at a time, and the report says
 * whether the upgrade ran and which songs it had to skip.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/rules/DataMigration.h"
#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartUtils.h"
#include "engine/storage/PreferenceStore.h"
#include "level/rules/MusicItem.h"
#include "services/AndroidCaller.h"
#include "support/FileText.h"
#include "support/ProgressStore.h"

namespace beatfall {
namespace {

using ::testing::ElementsAre;
using testing::readFile;

// Creates the missing parent folders first, so a test can put a file anywhere in an empty legacy
// folder or cache.
void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    testing::writeFile(file, bytes);
}

class Migration : public ::testing::Test {
protected:
    void storeVersion(std::int32_t version) { progress.store().setInt(DataMigration::DB_VERSION, version); }
    // The stars are written as a plain count in the old meaning, where one number up to 12 held
    // all of a song's rewards.
    void storeSong(std::int32_t id, std::int32_t oldStars) {
        MusicItemWrapper song;
        song.id = id;
        DBUtils::insertMusicInDb(song);
        DBUtils::setStarsCountForece(id, oldStars);
    }
    std::filesystem::path legacy() const { return progress.folder().path(); }
    ContentCache cache() const { return ContentCache::onDevice(); }
    DataMigration::Report migrate() { return DataMigration::run(legacy(), cache()); }

    testing::ProgressStore progress;
};

// No version is stored here, which reads as 0 and marks a new install.
TEST_F(Migration, AFirstInstallGetsTheTutorialEntryCoinsAndBoostersOnce) {
    const std::int32_t coins = HeartUtils::getCoinCount();
    const auto report = migrate();
    EXPECT_TRUE(report.ran);
    EXPECT_EQ(progress.store().getInt(DataMigration::DB_VERSION, 0), 3);
    const auto songs = DBUtils::getDbMusic();
    ASSERT_EQ(songs.size(), 1U);
    EXPECT_EQ(songs[0].id, MusicItemWrapper::kTutorialId);
    EXPECT_EQ(songs[0].title, progress.settings().text("tutorialTitle"));
    EXPECT_EQ(songs[0].leaderboardId, progress.settings().text("tutorialLeaderboardId"));
    EXPECT_EQ(DBUtils::getLevelCounts(1), LevelCounts{});
    // Compared with the count before the upgrade, so the test does not depend on what a new player
    // starts with.
    EXPECT_EQ(HeartUtils::getCoinCount(), coins + 100);
    EXPECT_EQ(HeartUtils::getFastBoosterCount(), 4);
    EXPECT_EQ(HeartUtils::getShieldBoosterCount(), 5);
    EXPECT_EQ(HeartUtils::getErrorBoosterCount(), 3);

    // The second run finds version 3 and does nothing, so the gifts are not given twice.
    EXPECT_FALSE(migrate().ran);
    EXPECT_EQ(HeartUtils::getCoinCount(), coins + 100);
    EXPECT_EQ(DBUtils::getDbMusic().size(), 1U);
}

TEST_F(Migration, EachOldVersionGetsItsOwnGifts) {
    struct Case {
        std::int32_t version;
        std::int32_t coins;
        std::int32_t fastBoosters;
        bool starsConverted;
    };
    // Below 2, negative versions included, come coins, boosters and converted stars; 2 brings
    // boosters alone; 3 and above bring nothing, even a version newer than this code knows.
    for (const Case& c : std::vector<Case>{{1, 100, 4, true}, {-2, 100, 4, true}, {2, 0, 4, false}, {3, 0, 0, false},
                                           {7, 0, 0, false}}) {
        // Each case needs an untouched store, or the gifts of one would add to the next. DBUtils
        // and HeartUtils take no store as an argument, so the test counts on them working with
        // this one while it lives.
        testing::ProgressStore fresh;
        storeSong(9, 8);
        // Not storeVersion, which would write to the fixture's own store.
        fresh.store().setInt(DataMigration::DB_VERSION, c.version);
        DataMigration::run(fresh.folder().path(), ContentCache(fresh.folder() / "cache"));
        EXPECT_EQ(HeartUtils::getCoinCount(), c.coins) << c.version;
        EXPECT_EQ(HeartUtils::getFastBoosterCount(), c.fastBoosters) << c.version;
        // 8 old stars become 3 stars plus other rewards when converted, and otherwise stay 8.
        EXPECT_EQ(DBUtils::getStarsCount(9), c.starsConverted ? 3 : 8) << c.version;
        EXPECT_EQ(DBUtils::getDbMusic().size(), 1U) << "no tutorial entry after version 0: " << c.version;
    }
}

TEST_F(Migration, OldTwelveStarRewardsBecomeTheFourCounts) {
    storeVersion(1);
    // The song's id carries its stars: 99 has -1, 108 has 8 and 113 has 13. Both ends go one past
    // the valid range.
    for (std::int32_t stars = -1; stars <= 13; ++stars) storeSong(100 + stars, stars);
    DBUtils::setCupCount(108, 3);  // a higher count than the table's stays
    migrate();
    // The table gives 3 stars, 3 crowns and 2 cups for 8, but the 3 cups stored above are more and
    // are kept.
    EXPECT_EQ(DBUtils::getLevelCounts(108), (LevelCounts{.crownCount = 3, .cupCount = 3, .DiamondCount = 0,
                                                         .starCount = 3}));
    // Counts outside the range, 13 here and -1 below, convert to no rewards at all.
    EXPECT_EQ(DBUtils::getLevelCounts(113), LevelCounts{});
    EXPECT_EQ(DBUtils::getLevelCounts(99), LevelCounts{});
    // The stars fill up to 3 first and the crowns come next, so 4 gives 3 stars and 1 crown.
    EXPECT_EQ(DBUtils::getLevelCounts(104), (LevelCounts{.crownCount = 1, .starCount = 3}));
    for (std::int32_t stars = 1; stars <= 12; ++stars) {
        const LevelCounts counts = DataMigration::rewardsOfOldStars(stars);
        // No reward is lost or added: the four counts add up to the old number, as in 3 + 3 + 2
        // for 8.
        EXPECT_EQ(counts.starCount + counts.crownCount + counts.cupCount + counts.DiamondCount, stars) << stars;
    }
    EXPECT_EQ(DataMigration::rewardsOfOldStars(8), (LevelCounts{.crownCount = 3, .cupCount = 2, .starCount = 3}));
}

TEST_F(Migration, OldSongFilesMoveIntoTheCacheAndTheLevelIsEnciphered) {
    storeVersion(1);
    storeSong(5, 0);
    storeSong(6, 0);
    const MusicItem level{.beatList = {1000, 2000}, .endTime = 3000, .id = 5, .musicUrl = "x/5.mp3"};
    writeFile(legacy() / "musics" / "5.mp3", "ID3 old audio");
    writeFile(legacy() / "musics" / "previews" / "5.mp3", "ID3 old preview");
    // The old level file is plain JSON; the migration has to encipher it on the way into the
    // cache.
    writeFile(legacy() / "musicsMetadatas" / "5.txt", level.toJson());
    // Song 6 already has its audio in the cache: the old copy is deleted, not copied over it.
    writeFile(cache().musicFile(6), "ID3 present audio");
    writeFile(legacy() / "musics" / "6.mp3", "ID3 stale audio");

    const auto report = migrate();
    EXPECT_TRUE(report.skippedSongs.empty());
    EXPECT_EQ(readFile(cache().musicFile(5)), "ID3 old audio");
    EXPECT_EQ(readFile(cache().previewFile(5)), "ID3 old preview");
    const std::string cipher = readFile(cache().metadataFile(5));
    // Checked first because back() on an empty string is undefined.
    ASSERT_FALSE(cipher.empty());
    EXPECT_EQ(cipher.back(), '\n');
    // Compared after deciphering and parsing, so the test asks for the same level and not for the
    // same JSON text.
    EXPECT_EQ(MusicItem::fromJson(AndroidCaller::decrypt(cipher)), level);
    EXPECT_EQ(readFile(cache().musicFile(6)), "ID3 present audio");
    // The old files are gone in every case, including song 6's copy, which was not used.
    for (const char* old : {"musics/5.mp3", "musics/previews/5.mp3", "musicsMetadatas/5.txt", "musics/6.mp3"}) {
        EXPECT_FALSE(std::filesystem::exists(legacy() / old)) << old;
    }
    // The files are removed but the folder that held them stays.
    EXPECT_TRUE(std::filesystem::is_directory(legacy() / "musics"));
}

TEST_F(Migration, ASongWhoseFilesCannotMoveIsSkippedAndTheOthersStillMove) {
    storeVersion(0);
    storeSong(5, 0);
    storeSong(6, 0);
    // A folder where song 5's level should be read: the read fails.
    std::filesystem::create_directories(legacy() / "musicsMetadatas" / "5.txt");
    writeFile(legacy() / "musics" / "6.mp3", "ID3 six");
    const auto report = migrate();
    // Song 5 is reported and song 6 is not, so one failure does not end the loop over the songs.
    EXPECT_THAT(report.skippedSongs, ElementsAre(5));
    EXPECT_EQ(readFile(cache().musicFile(6)), "ID3 six");
    // A skipped song does not hold the version back; the upgrade still counts as done.
    EXPECT_EQ(progress.store().getInt(DataMigration::DB_VERSION, 0), 3);
}

}  // namespace
}  // namespace beatfall
