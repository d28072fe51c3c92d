// Settling a play into the records and the wallet of a real store.
#include <gtest/gtest.h>

#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartUtils.h"
#include "economy/rules/PlaySettlement.h"
#include "game/ConfigData.h"
#include "support/ProgressStore.h"

namespace beatfall {
namespace {

// Every test below uses this song id or the one after it, so the counts and bests read back belong
// to the play just settled.
constexpr std::int32_t kSong = 17;

// The defaulted comparison checks all four counts together, so a trophy recorded under the wrong
// kind fails even when the expected kind is right.
struct Counts {
    std::int32_t stars, crowns, cups, diamonds;
    bool operator==(const Counts&) const = default;
};

// The values are filled in by position, so the order of the calls must match the order of the
// members in Counts.
Counts countsOf(std::int32_t id) {
    return {DBUtils::getStarsCount(id), DBUtils::getCrownCount(id), DBUtils::getCupCount(id),
            DBUtils::getDiamondCount(id)};
}

TEST(PlaySettlement, EachRewardLevelRecordsItsTrophiesAndOffersItsGift) {
    struct Case {
        std::int32_t level;
        PlaySettlement::Tier tier;
        int rung;
        Counts counts;
        std::int32_t coins;
    };
    using Tier = PlaySettlement::Tier;
    // Each group of three levels is one tier, and the rung is the place within it: level 5 is the
    // second of 4 to 6, so Crowns, rung 2. Stars stay at 3 beside crowns, while cups and diamonds
    // stand alone. From level 5 up the rows pay twice the level in coins (12 gives 24), but level
    // 2 pays 3.
    const Case cases[] = {
        {0, Tier::None, 0, {0, 0, 0, 0}, 0},    {2, Tier::Stars, 2, {2, 0, 0, 0}, 3},
        {5, Tier::Crowns, 2, {3, 2, 0, 0}, 10}, {6, Tier::Crowns, 3, {3, 3, 0, 0}, 12},
        {8, Tier::Cups, 2, {0, 0, 2, 0}, 16},   {12, Tier::Diamonds, 3, {0, 0, 0, 3}, 24},
    };
    for (const Case& c : cases) {
        // Each row needs an empty store: the total score adds up over plays, so a shared one would
        // read 600 in the second row instead of 300.
        testing::ProgressStore progress;
        PlaySettlement settlement;
        const auto& result = settlement.settle({kSong, 300, c.level, 4000, true}, ConfigData{});
        EXPECT_EQ(result.tier, c.tier) << "level " << c.level;
        EXPECT_EQ(result.rung, c.rung) << "level " << c.level;
        EXPECT_EQ(countsOf(kSong), c.counts) << "level " << c.level;
        EXPECT_EQ(result.rewardedCoin, c.coins) << "level " << c.level;
        EXPECT_EQ(result.best, 300);
        EXPECT_EQ(DBUtils::getTrustedScore(), 300);
    }
}

TEST(PlaySettlement, SettlesOnceAndPaysTheGiftOnce) {
    testing::ProgressStore progress;
    PlaySettlement settlement;
    const PlaySettlement::Play play{kSong, 300, 5, 4000, true};
    settlement.settle(play, ConfigData{});
    // The same object settles the same play again, and the total must stay at 300 rather than
    // become 600.
    settlement.settle(play, ConfigData{});
    EXPECT_EQ(DBUtils::getTrustedScore(), 300);
    EXPECT_TRUE(settlement.collectGift());
    // The second call returns false and pays nothing, so the wallet holds the 10 coins of level 5
    // and not 20.
    EXPECT_FALSE(settlement.collectGift());
    EXPECT_EQ(HeartUtils::getCoinCount(), 10);

    // A second play of the song adds to the total and keeps the better best.
    PlaySettlement again;
    // A new object is needed because the first one has already settled its play. The total becomes
    // 300 + 200 = 500.
    again.settle({kSong, 200, 1, 4000, true}, ConfigData{});
    EXPECT_EQ(DBUtils::getTrustedScore(), 500);
    EXPECT_EQ(DBUtils::getMusicBest(kSong, 4000), 300);
    progress.reopen();
    EXPECT_EQ(DBUtils::getTrustedScore(), 500);
    EXPECT_EQ(HeartUtils::getCoinCount(), 10);
}

TEST(PlaySettlement, AScoreAboveTheCeilingIsRecordedAs69AndOneAtItUnchanged) {
    testing::ProgressStore progress;
    PlaySettlement above;
    // 5000 is over the 4000 passed with the play, so 69 replaces it in the result, the total and
    // the best alike.
    EXPECT_EQ(above.settle({kSong, 5000, 2, 4000, true}, ConfigData{}).scoreWithReward, 69);
    EXPECT_EQ(DBUtils::getTrustedScore(), 69);
    EXPECT_EQ(DBUtils::getMusicBest(kSong, 4000), 69);
    PlaySettlement at;
    // A score equal to the ceiling passes, so the comparison has to be strict. The best then rises
    // from 69 to 4000 in the same store.
    EXPECT_EQ(at.settle({kSong, 4000, 2, 4000, true}, ConfigData{}).scoreWithReward, 4000);
    EXPECT_EQ(DBUtils::getMusicBest(kSong, 4000), 4000);
}

TEST(PlaySettlement, AGiftWithoutScoreIsStillOfferedAndTheTestLevelRecordsNothing) {
    testing::ProgressStore progress;
    PlaySettlement scoreless;
    scoreless.settle({kSong, 0, 2, 4000, true}, ConfigData{});
    EXPECT_EQ(countsOf(kSong), (Counts{2, 0, 0, 0}));
    EXPECT_TRUE(scoreless.hasGift());

    PlaySettlement developer;
    // With the last flag false the result still carries the 900, but nothing reaches the store.
    // The next song id keeps the two stars of the first play out of the counts.
    const auto& result = developer.settle({kSong + 1, 900, 3, 4000, false}, ConfigData{});
    EXPECT_EQ(result.scoreWithReward, 900);
    EXPECT_EQ(countsOf(kSong + 1), (Counts{0, 0, 0, 0}));
    EXPECT_EQ(DBUtils::getMusicBest(kSong + 1, 4000), 0);
    EXPECT_EQ(DBUtils::getTrustedScore(), 0);
}

}  // namespace
}  // namespace beatfall
