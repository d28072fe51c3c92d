// Which songs are open, how they open and which difficulties they offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/rules/UnlockRules.h"
#include "economy/rules/DBUtils.h"
#include "support/ProgressStore.h"

namespace beatfall {
namespace {

// The defaults describe a song that is on the device and asks for nothing, so a table row names
// only what differs. Designated initialisers must follow the order of these fields.
struct Entry {
    std::int32_t coinPrice = 0;
    std::int32_t viedoNeeded = 0;
    std::int32_t minStar = 0;
    std::int32_t minCrown = 0;
    std::int32_t minCup = 0;
    std::int32_t minDiamond = 0;
    std::int32_t minScore = 0;
    bool downloaded = true;
    float progress = MusicItemWrapper::kProgressIdle;
};

MusicItemWrapper entryOf(std::int32_t id, const Entry& e) {
    MusicItemWrapper entry;
    entry.id = id;
    entry.coinPrice = e.coinPrice;
    entry.viedoNeeded = e.viedoNeeded;
    entry.minStar = e.minStar;
    entry.minCrown = e.minCrown;
    entry.minCup = e.minCup;
    entry.minDiamond = e.minDiamond;
    entry.minScore = e.minScore;
    entry.setMusicDownloaded(e.downloaded);
    entry.setDownloadProgress(e.progress);
    return entry;
}

class Unlocks : public ::testing::Test {
protected:
    // A member of the fixture, so each test gets its own. UnlockRules and DBUtils are called
    // without a store, yet what they write is read back through this one, and the reverse.
    testing::ProgressStore progress;
};

// Each row gives one song, whether it was unlocked beforehand and the player's totals. Two locks
// in one row show which is reported: with a video and a price of 50 it is the video, and with 1
// star and 3 crowns asked against 9 stars and 2 crowns it is the crowns.
TEST_F(Unlocks, TheFirstRuleThatHoldsDecidesTheAccess) {
    struct Case {
        const char* name;
        Entry entry;
        bool unlocked;
        LevelCounts totals;  // crowns, cups, diamonds, stars
        AccessState expected;
    };
    const std::vector<Case> cases{
        {"open and on the device", {}, false, {}, AccessState::Playable},
        {"open, not downloaded", {.downloaded = false}, false, {}, AccessState::Downloadable},
        {"downloading", {.downloaded = false, .progress = 0.4F}, false, {}, AccessState::Downloading},
        {"download finished", {.progress = MusicItemWrapper::kProgressFinished}, false, {}, AccessState::Playable},
        {"video before coins", {.coinPrice = 50, .viedoNeeded = 1}, false, {}, AccessState::VideoLock},
        {"unlocked skips both", {.coinPrice = 50, .viedoNeeded = 1}, true, {}, AccessState::Playable},
        {"coins", {.coinPrice = 50}, false, {}, AccessState::CoinLock},
        {"a negative price is no lock", {.coinPrice = -5}, false, {}, AccessState::Playable},
        {"video opened, stars still short",
         {.viedoNeeded = 1, .minStar = 10},
         true,
         {0, 0, 0, 4},
         AccessState::StarLock},
        {"stars reached", {.minStar = 10}, false, {0, 0, 0, 10}, AccessState::Playable},
        {"crowns", {.minStar = 1, .minCrown = 3}, false, {2, 0, 0, 9}, AccessState::CrownLock},
        {"cups", {.minCup = 1}, false, {9, 0, 9, 9}, AccessState::CupLock},
        {"diamonds", {.minDiamond = 2}, false, {9, 9, 1, 9}, AccessState::DiamondLock},
        {"a locked download waits for its lock",
         {.minCup = 1, .downloaded = false, .progress = 0.2F},
         false,
         {},
         AccessState::CupLock},
        {"a minimum score locks nothing", {.minScore = 1000}, false, {}, AccessState::Playable},
    };
    std::int32_t id = 100;
    for (const Case& c : cases) {
        // A fresh id for each row, starting at 101, keeps unlocks apart, since they are stored by
        // id. The sixth row unlocks 106; if the next one shared that id, its price of 50 would no
        // longer give CoinLock.
        const MusicItemWrapper entry = entryOf(++id, c.entry);
        // An unlock lifts the video and coin locks only: the row asking for 10 stars with 4
        // collected still ends in StarLock.
        if (c.unlocked) UnlockRules::setUnlocked(entry);
        EXPECT_EQ(UnlockRules::accessState(entry, c.totals), c.expected) << c.name;
    }
}

TEST_F(Unlocks, AnUnlockBelongsToTheSongIdAndSurvivesARestart) {
    const MusicItemWrapper shown = entryOf(7, {.coinPrice = 50});
    EXPECT_FALSE(UnlockRules::isUnlocked(shown));
    UnlockRules::setUnlocked(shown);
    progress.reopen();
    // Same id, new price: the unlock bought at 50 must still hold at 80, so nothing but the id may
    // identify it.
    const MusicItemWrapper refreshed = entryOf(7, {.coinPrice = 80});  // the list came again from the server
    EXPECT_TRUE(UnlockRules::isUnlocked(refreshed));
    EXPECT_EQ(UnlockRules::accessState(refreshed, {}), AccessState::Playable);
    EXPECT_FALSE(UnlockRules::isUnlocked(entryOf(8, {})));
    // The id is appended directly to the key, so song 7 is stored under a key ending in 7.
    EXPECT_EQ(progress.store().getInt("PREF_MUSIC_IS_UNLOCKED7", 0), 1);
    // Only exactly 1 counts.
    progress.store().setInt("PREF_MUSIC_IS_UNLOCKED8", 2);
    EXPECT_FALSE(UnlockRules::isUnlocked(entryOf(8, {})));
}

// Unlike accessState, which ignores a minimum score, isFree counts it as a demand, so 1000 makes
// the song not free. A negative price asks for nothing in both.
TEST_F(Unlocks, FreeMeansNotDownloadedAndAskingNothing) {
    struct Case {
        Entry entry;
        bool free;
    };
    for (const Case& c : std::vector<Case>{
             {{.downloaded = false}, true},
             {{}, false},
             {{.minScore = 1000, .downloaded = false}, false},
             {{.viedoNeeded = 1, .downloaded = false}, false},
             {{.coinPrice = 10, .downloaded = false}, false},
             {{.coinPrice = -10, .downloaded = false}, true},
             {{.minDiamond = 1, .downloaded = false}, false},
         }) {
        EXPECT_EQ(UnlockRules::isFree(entryOf(3, c.entry)), c.free);
    }
}

// The two conditions are independent: 2 stars and 1 cup offer difficulties 1 and 3 without 2.
// Difficulty 1 is offered in every row, even with no stars and no cups.
TEST_F(Unlocks, MediumNeedsThreeStarsAndHardACupOnTheSongItself) {
    struct Case {
        std::int32_t stars;
        std::int32_t cups;
        std::vector<std::int32_t> difficulties;
    };
    const MusicItemWrapper song = entryOf(31, {});
    for (const Case& c : std::vector<Case>{{0, 0, {1}}, {2, 1, {1, 3}}, {3, 0, {1, 2}}, {3, 2, {1, 2, 3}}}) {
        DBUtils::setStarsCountForece(31, c.stars);
        // Cups are written straight to the song's key, so each row sets the exact count whatever
        // the row before it left.
        progress.store().setInt("PREF_NUM_OF_MUSIC_CUPS31", c.cups);
        std::vector<std::int32_t> offered;
        for (Difficulty difficulty : UnlockRules::playableDifficulties(song)) offered.push_back(difficulty.number());
        // Comparing whole vectors checks the order as well, lowest difficulty first.
        EXPECT_EQ(offered, c.difficulties) << c.stars << " stars, " << c.cups << " cups";
    }
    // Rewards on other songs do not count.
    DBUtils::setStarsCount(32, 3);
    DBUtils::setCupCount(32, 3);
    // The last row left song 31 with 3 stars and 2 cups, which would open both difficulties. Both
    // counts go back to 0 so that only song 32's rewards could open them.
    DBUtils::setStarsCountForece(31, 0);
    progress.store().setInt("PREF_NUM_OF_MUSIC_CUPS31", 0);
    EXPECT_FALSE(UnlockRules::isMeduimAvailable(song));
    EXPECT_FALSE(UnlockRules::isHardAvailable(song));
}

}  // namespace
}  // namespace beatfall
