/*
 * Turns a finished play into lasting records and a coin gift. settle() works out the tier, rung,
 * coins and credible score, writes them through DBUtils and keeps the outcome; collectGift() later
 * pays the coins through HeartUtils. Two flags make each step happen once per object, and no gift
 * exists before settle() has run.
 */
#include "economy/rules/PlaySettlement.h"

#include <array>

#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartUtils.h"
#include "game/ConfigData.h"

namespace beatfall {
namespace {

// Four tiers of three rungs; the range checks against it keep the array indexes below in bounds.
constexpr std::int32_t kHighestLevel = 12;
constexpr std::int32_t kRungsPerTier = 3;

}  // namespace

// Level 4 gives (4 - 1) / 3 = 1, Crowns; level 12 gives 3, Diamonds.
PlaySettlement::Tier PlaySettlement::tierOf(std::int32_t levelCount) {
    if (levelCount <= 0 || levelCount > kHighestLevel) return Tier::None;
    constexpr std::array<Tier, 4> kTiers{Tier::Stars, Tier::Crowns, Tier::Cups, Tier::Diamonds};
    return kTiers[static_cast<std::size_t>((levelCount - 1) / kRungsPerTier)];
}

// Level 6 gives 5 % 3 + 1 = 3, the top rung of its tier.
int PlaySettlement::rungOf(std::int32_t levelCount) {
    if (tierOf(levelCount) == Tier::None) return 0;
    return (levelCount - 1) % kRungsPerTier + 1;
}

std::int32_t PlaySettlement::rewardOfLevel(const ConfigData& config, std::int32_t levelCount) {
    const std::array<std::int32_t, kHighestLevel> rewards{
        config.reward1, config.reward2, config.reward3, config.reward4,  config.reward5,  config.reward6,
        config.reward7, config.reward8, config.reward9, config.reward10, config.reward11, config.reward12};
    if (levelCount <= 0 || levelCount > kHighestLevel) return 0;
    return rewards[static_cast<std::size_t>(levelCount - 1)];
}

// The ceiling itself is still credible: with `msl` 5000, a score of 5000 stands and 5001 becomes
// 69.
std::int32_t PlaySettlement::credibleScore(std::int32_t score, std::int64_t msl) {
    return static_cast<std::int64_t>(score) > msl ? DBUtils::kIncredibleBest : score;
}

void PlaySettlement::recordRewards(std::int32_t songId, std::int32_t levelCount) {
    const int rung = rungOf(levelCount);
    switch (tierOf(levelCount)) {
        case Tier::None: break;
        case Tier::Stars: DBUtils::setStarsCount(songId, rung); break;
        case Tier::Crowns:
            DBUtils::setCrownCount(songId, rung);
            // A crown level also fills the stars to three.
            DBUtils::setStarsCount(songId, kRungsPerTier);
            break;
        case Tier::Cups: DBUtils::setCupCount(songId, rung); break;
        case Tier::Diamonds: DBUtils::setDiamondCount(songId, rung); break;
    }
}

const PlaySettlement::Result& PlaySettlement::settle(const Play& play, const ConfigData& config) {
    if (settled_) return result_;
    // Set before the writes, so a call repeated after one of them throws cannot add the score
    // twice.
    settled_ = true;
    result_.tier = tierOf(play.levelCount);
    result_.rung = rungOf(play.levelCount);
    result_.rewardedCoin = rewardOfLevel(config, play.levelCount);
    result_.scoreWithReward = credibleScore(play.score, play.msl);
    if (!play.recordsProgress) {
        result_.best = DBUtils::getMusicBest(play.songId, play.msl);
        return result_;
    }
    recordRewards(play.songId, play.levelCount);
    // Every play adds to the total, whether or not it beat the best.
    DBUtils::setTrustedScore(static_cast<std::int64_t>(DBUtils::getTrustedScore()) + result_.scoreWithReward);
    DBUtils::setMusicBest(play.songId, result_.scoreWithReward, play.msl);
    // Read back because a lower score leaves the earlier best in place.
    result_.best = DBUtils::getMusicBest(play.songId, play.msl);
    return result_;
}

bool PlaySettlement::hasGift() const { return settled_ && !giftCollected_ && result_.rewardedCoin > 0; }

bool PlaySettlement::collectGift() {
    if (!hasGift()) return false;
    // Marked before paying, so a listener told of the new coins already sees the gift as taken.
    giftCollected_ = true;
    HeartUtils::increaseCoin(result_.rewardedCoin, true);
    return true;
}

}  // namespace beatfall
