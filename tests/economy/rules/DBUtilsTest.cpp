// The records on a real encrypted store in a temporary data folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/rules/DBUtils.h"
#include "economy/rules/ProgressKeys.h"
#include "support/LogCapture.h"
#include "support/ProgressStore.h"

namespace beatfall {
namespace {

// The defaults are part of what is tested: msl 30000 and this leaderboardId appear literally in
// the exact song list text checked below, so changing either breaks that test.
MusicItemWrapper song(std::int32_t id, std::string title, std::int64_t msl = 30000) {
    MusicItemWrapper entry;
    entry.id = id;
    entry.title = std::move(title);
    entry.msl = msl;
    entry.leaderboardId = "CgkI4ZqH8vYFEAIQAg";
    return entry;
}

// Keeps the order of the list, so comparing the result checks the sequence of songs as well as
// which ones are there.
std::vector<std::int32_t> idsOf(const std::vector<MusicItemWrapper>& songs) {
    std::vector<std::int32_t> ids;
    for (const auto& entry : songs) ids.push_back(entry.id);
    return ids;
}

// The test framework builds a new fixture for each test, so no records carry over. DBUtils is
// called statically without a store argument, yet works on the same store that progress.store()
// gives, which lets tests plant or inspect raw values behind its back.
class Records : public ::testing::Test {
protected:
    testing::ProgressStore progress;
};

TEST_F(Records, SurviveReopeningTheStoreUnderTheirExactKeyNames) {
    DBUtils::insertMusicInDb(song(27, "Nights-Live"));
    DBUtils::insertMusicInDb(song(3, "Rain"));
    DBUtils::addOrUpdateCategories({{"4", "Pop", "https://content/icon4.png", "https://content/list4.json"}});
    DBUtils::setStarsCount(27, 3);
    DBUtils::setCrownCount(27, 2);
    DBUtils::setCupCount(27, 1);
    DBUtils::setDiamondCount(3, 1);
    DBUtils::setMusicBest(27, 1234, 30000);
    DBUtils::setTrustedScore(98765);

    // From here the values have to come from what was stored, not from what the calls above may
    // have left in memory.
    progress.reopen();

    const auto songs = DBUtils::getDbMusic(false, true);
    // The songs come in the order of insertion, not of id: 27 went in before 3.
    ASSERT_EQ(idsOf(songs), (std::vector<std::int32_t>{27, 3}));
    EXPECT_EQ(songs[0].title, "Nights-Live");
    // The order in LevelCounts is crowns, cups, diamonds, stars, so song 27 with 2 crowns, 1 cup,
    // no diamond and 3 stars gives {2, 1, 0, 3}.
    EXPECT_EQ(songs[0].getLevel(), (LevelCounts{2, 1, 0, 3}));
    EXPECT_EQ(DBUtils::getCategories().at(0).musicList, "https://content/list4.json");
    EXPECT_EQ(DBUtils::getMusicBest(27, 30000), 1234);
    EXPECT_EQ(DBUtils::getTrustedScore(), 98765);
    // The totals add up both songs: the single diamond comes from song 3, the rest from song 27.
    EXPECT_EQ(DBUtils::getAllMusicLevelCounts(), (LevelCounts{2, 1, 1, 3}));
    // Older saves and other readers find them under these names, spelled as the game always spelled them.
    PreferenceStore& store = progress.store();
    // The song id is appended to the prefix with no separator. The fallback of -1 tells a missing
    // key from a stored 0.
    EXPECT_EQ(store.getInt("PREF_NUM_OF_MUSIC_STARS27", -1), 3);
    // The spelling CROWMS is part of the stored format; correcting it in the code would leave the
    // crowns of existing saves unread.
    EXPECT_EQ(store.getInt("PREF_NUM_OF_MUSIC_CROWMS27", -1), 2);
    EXPECT_EQ(store.getInt("PREF_NUM_OF_MUSIC_CUPS27", -1), 1);
    EXPECT_EQ(store.getInt("PREF_NUM_OF_MUSIC_DIAMONDS3", -1), 1);
    EXPECT_EQ(store.getInt("PREF_MUSIC_BEST27", -1), 1234);
    EXPECT_EQ(store.getInt("PREF_SCORE", -1), 98765);
    EXPECT_TRUE(store.hasKey("PREF_DB_MUSICs"));
    EXPECT_TRUE(store.hasKey("PREF_DB_CATEGORIES"));
}

TEST_F(Records, StoreTheSongListIndentedWithTheThirteenFieldsInOrder) {
    MusicItemWrapper entry = song(5, "Sea");
    entry.setMusicDownloaded(false);  // run-time state never travels
    entry.setDownloadProgress(0.5F);
    DBUtils::insertMusicInDb(entry);
    // Compared as one exact string: four-space indents, keys in alphabetical order and no newline
    // at the end. Adding a field or changing the writer's formatting fails here, even if the list
    // still reads back correctly.
    EXPECT_EQ(progress.store().getString(ProgressKeys::kSongList, ""),
              "{\n"
              "    \"Items\": [\n"
              "        {\n"
              "            \"coinPrice\": 0,\n"
              "            \"id\": 5,\n"
              "            \"leaderboardId\": \"CgkI4ZqH8vYFEAIQAg\",\n"
              "            \"metadataUrl\": \"\",\n"
              "            \"minCrown\": 0,\n"
              "            \"minCup\": 0,\n"
              "            \"minDiamond\": 0,\n"
              "            \"minScore\": 0,\n"
              "            \"minStar\": 0,\n"
              "            \"msl\": 30000,\n"
              "            \"previewUrl\": \"\",\n"
              "            \"title\": \"Sea\",\n"
              "            \"viedoNeeded\": 0\n"
              "        }\n"
              "    ]\n"
              "}");
    // The false set before the insert was not written, so the entry read back has the value true
    // again.
    EXPECT_TRUE(DBUtils::getDbMusic().at(0).isMusicDownloaded());
}

TEST_F(Records, SongListKeepsTheFirstEntryOfAnIdAndTakesTheServersDescriptionOfStoredSongsOnly) {
    DBUtils::insertMusicInDb(song(1, "Tutorial"));
    DBUtils::insertMusicInDb(song(8, "Old title"));
    DBUtils::insertMusicInDb(song(8, "Second insert"));
    // Inserting an id that is already stored is a no-op, not an update; only updateDBItems changes
    // the description.
    EXPECT_EQ(DBUtils::getDbMusic().at(1).title, "Old title");

    MusicItemWrapper update = song(8, "New title", 90000);
    update.coinPrice = 50;
    update.viedoNeeded = 1;
    update.minStar = 4;
    update.metadataUrl = "https://content/8.txt";
    // Three rules in one call: 99 is not stored and is not added, the first entry for 8 replaces
    // the stored one, and the second entry for 8 is ignored.
    DBUtils::updateDBItems({song(99, "Not stored"), update, song(8, "A later duplicate")});

    const auto songs = DBUtils::getDbMusic();
    ASSERT_EQ(idsOf(songs), (std::vector<std::int32_t>{1, 8}));
    EXPECT_EQ(songs[0].title, "Tutorial");
    // The whole record is taken over, including price, video flag, minimum stars and metadata
    // address, not just the title.
    EXPECT_TRUE(songs[1].sameRecordAs(update));
    // With true as the first argument the same list comes back in reverse order.
    EXPECT_EQ(idsOf(DBUtils::getDbMusic(true, false)), (std::vector<std::int32_t>{8, 1}));
}

TEST_F(Records, RewardCountsOnlyRiseExceptThroughTheLegacyConversion) {
    struct Case {
        std::int32_t stored;
        std::int32_t set;
        std::int32_t expected;
    };
    for (const Case& c : std::vector<Case>{{0, 1, 1}, {2, 1, 2}, {2, 3, 3}, {3, 3, 3}}) {
        // Written directly to the store, because setCupCount would refuse to lower the value left
        // by the previous row. For example, the second row starts at 2, sets 1 and must still read
        // 2.
        progress.store().setInt("PREF_NUM_OF_MUSIC_CUPS40", c.stored);
        DBUtils::setCupCount(40, c.set);
        EXPECT_EQ(DBUtils::getCupCount(40), c.expected) << c.stored << " then " << c.set;
    }
    DBUtils::setStarsCount(40, 3);
    // The one setter here that may lower a count: 3 stars become 1, where setStarsCount would keep
    // 3.
    DBUtils::setStarsCountForece(40, 1);
    EXPECT_EQ(DBUtils::getStarsCount(40), 1);
}

TEST_F(Records, TotalsCountOnlyTheSongsOfTheLocalList) {
    EXPECT_EQ(DBUtils::getAllMusicLevelCounts(), LevelCounts{});
    DBUtils::insertMusicInDb(song(2, "Two"));
    DBUtils::insertMusicInDb(song(6, "Six"));
    DBUtils::setStarsCount(2, 3);
    DBUtils::setStarsCount(6, 2);
    DBUtils::setDiamondCount(6, 3);
    DBUtils::setCrownCount(77, 3);  // a song no longer in the list
    // Stars are 3 + 2 = 5 and diamonds 0 + 3 = 3. The crowns stay 0 because the sum goes over the
    // songs in the list, not over the stored keys.
    EXPECT_EQ(DBUtils::getAllMusicLevelCounts(), (LevelCounts{0, 0, 3, 5}));
}

TEST_F(Records, ScoresAboveTheirCeilingAreNotCredible) {
    struct Case {
        std::int64_t storedBest;
        std::int64_t best;
        std::int64_t msl;
        std::int32_t expected;
    };
    // The ceiling is the song's msl. Above it 69 is stored in place of the score, even over a
    // higher real best; at or below it the higher of the old and new score stays. The last row has
    // an msl that does not fit in 32 bits.
    for (const Case& c : std::vector<Case>{
             {3000, 5000, 4000, 69},  // not credible: marks the best, whatever it was
             {3000, 3500, 4000, 3500},
             {3000, 2000, 4000, 3000},
             {3000, 4000, 4000, 4000},  // the ceiling itself is credible
             {0, 40000, 5000000000, 40000},
         }) {
        progress.store().setInt("PREF_MUSIC_BEST12", static_cast<int>(c.storedBest));
        DBUtils::setMusicBest(12, c.best, c.msl);
        EXPECT_EQ(DBUtils::getMusicBest(12, c.msl), c.expected) << c.storedBest << " then " << c.best;
    }
    progress.store().setInt("PREF_MUSIC_BEST12", 5000);
    // The ceiling is applied on reading too: 5000 planted directly in the store exceeds 4000 and
    // reads as the mark 69.
    EXPECT_EQ(DBUtils::getMusicBest(12, 4000), 69);

    // The total has its own fixed ceiling, inclusive at 500000000; one point more stores the mark
    // 6969 instead.
    DBUtils::setTrustedScore(500000000);
    EXPECT_EQ(DBUtils::getTrustedScore(), 500000000);
    DBUtils::setTrustedScore(500000001);
    EXPECT_EQ(progress.store().getInt("PREF_SCORE", 0), 6969);
    // A sum of scores beyond 32 bits is not credible either, rather than wrapping round to a small number.
    DBUtils::setTrustedScore(std::int64_t{5000000000});
    EXPECT_EQ(DBUtils::getTrustedScore(), 6969);
    progress.store().setInt("PREF_SCORE", 600000000);
    // A total planted above the ceiling is also replaced when it is read, so neither path lets it
    // through.
    EXPECT_EQ(DBUtils::getTrustedScore(), 6969);
}

// Unlike setMusicBest, a value above the ceiling is refused and the old best stays, with no mark
// written. With msl 6000, a value of 6000 is adopted and 6001 is not; a value equal to the best is
// not adopted either.
TEST_F(Records, ALeaderboardValueBecomesTheBestOnlyAboveTheBestAndWithinTheCeiling) {
    struct Case {
        std::int32_t best;
        std::int64_t value;
        bool adopted;
        std::int32_t expected;
    };
    constexpr std::int64_t msl = 6000;
    for (const Case& c : std::vector<Case>{
             {4000, 5000, true, 5000},
             {4000, 6000, true, 6000},
             {4000, 6001, false, 4000},  // would have stored 69 over a real best
             {4000, 4000, false, 4000},
             {4000, 100, false, 4000},
         }) {
        progress.store().setInt("PREF_MUSIC_BEST9", c.best);
        EXPECT_EQ(DBUtils::adoptLeaderboardBest(9, c.value, msl), c.adopted) << c.value;
        EXPECT_EQ(DBUtils::getMusicBest(9, msl), c.expected) << c.value;
    }
}

// Records supplies the store and the test base class; the parameter interface only adds the
// damaged text, so both bases are needed.
class UnreadableList : public Records, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnreadableList, ReadsAsEmptyIsLoggedAndIsKeptOnceBeforeItIsOverwritten) {
    const std::string damaged = GetParam();
    progress.store().setString(ProgressKeys::kSongList, damaged);
    progress.store().setString(ProgressKeys::kCategories, damaged);
    {
        // The block ends this capture before the next one begins.
        testing::LogCapture log;
        EXPECT_TRUE(DBUtils::getDbMusic().empty());
        EXPECT_TRUE(DBUtils::getCategories().empty());
        EXPECT_EQ(DBUtils::getAllMusicLevelCounts(), LevelCounts{});
        EXPECT_TRUE(log.contains("cannot be read")) << damaged;
    }
    testing::LogCapture quiet;
    // The write starts from the empty list that the failed read gave, so song 4 ends up alone. The
    // damaged text has to be copied to the backup key before that, or it would be lost.
    DBUtils::insertMusicInDb(song(4, "Four"));
    DBUtils::addOrUpdateCategories({{"1", "Rock", "", ""}});
    EXPECT_EQ(progress.store().getString(ProgressKeys::kSongListBackup, ""), damaged);
    EXPECT_EQ(progress.store().getString(ProgressKeys::kCategoriesBackup, ""), damaged);
    EXPECT_EQ(idsOf(DBUtils::getDbMusic()), (std::vector<std::int32_t>{4}));

    // A second damage later does not replace the first one kept.
    progress.store().setString(ProgressKeys::kSongList, "{\"Items\": 3}");
    DBUtils::insertMusicInDb(song(5, "Five"));
    // The backup key is already filled, so the newer damage is overwritten without a copy and the
    // first text remains.
    EXPECT_EQ(progress.store().getString(ProgressKeys::kSongListBackup, ""), damaged);
    EXPECT_EQ(idsOf(DBUtils::getDbMusic()), (std::vector<std::int32_t>{5}));
}

// Only the first text is broken JSON. The others parse but have the wrong shape: an array at the
// top, no Items, an id that is not a number, and an item that is not an object. All must be
// treated alike.
INSTANTIATE_TEST_SUITE_P(Records, UnreadableList,
                         ::testing::Values("{\"Items\": [{\"id\": 3, \"title\": \"cut off", "[1, 2]", "{}",
                                           "{\"Items\": [{\"id\": true}]}", "{\"Items\": [4]}"));

}  // namespace
}  // namespace beatfall
