#pragma once

#include <cstdint>

namespace beatfall {

class ConfigData;

// The end of one play, settled into the player's records and wallet: the reward counts of the song, its best
// score and the total score, and the coin gift of the reward level. Each happens exactly once however often the
// results are shown or the gift is tapped.
class PlaySettlement {
public:
    // The trophies a reward level shows: 1-3 stars, 4-6 crowns, 7-9 cups, 10-12 diamonds.
    enum class Tier { None, Stars, Crowns, Cups, Diamonds };

    struct Play {
        std::int32_t songId = 0;
        std::int32_t score = 0;
        std::int32_t levelCount = 0;  // the reward level, 0..12
        std::int64_t msl = 0;         // the song's score ceiling
        // The developer test level is played for its chart only: nothing of it is recorded.
        bool recordsProgress = true;
    };

    struct Result {
        std::int32_t scoreWithReward = 0;  // the score as recorded: an incredible one reads as 69
        std::int32_t rewardedCoin = 0;
        std::int32_t best = 0;  // the song's best after the play
        Tier tier = Tier::None;
        int rung = 0;  // 1..3 within the tier; 0 for level 0
    };

    static Tier tierOf(std::int32_t levelCount);
    static int rungOf(std::int32_t levelCount);
    static std::int32_t rewardOfLevel(const ConfigData& config, std::int32_t levelCount);
    // The score as the records take it: above the ceiling it is not credible.
    static std::int32_t credibleScore(std::int32_t score, std::int64_t msl);

    // The first call writes the records and returns the outcome; later calls return the same outcome and write
    // nothing.
    const Result& settle(const Play& play, const ConfigData& config);
    bool isSettled() const { return settled_; }
    const Result& result() const { return result_; }
    // Whether the gift may be collected: settled, something to give, not taken yet. A play that earned a reward
    // level with no score (0 or less) still has its gift: the results show it at once, without a count-up.
    bool hasGift() const;
    // Adds the gift's coins to the wallet once; false (and nothing added) otherwise.
    bool collectGift();

private:
    static void recordRewards(std::int32_t songId, std::int32_t levelCount);

    bool settled_ = false;
    bool giftCollected_ = false;
    Result result_;
};

}  // namespace beatfall
