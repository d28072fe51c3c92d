#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace beatfall {

// The game's analytics events, each with its parameters in the order the analytics reports expect, sent through
// AnalyticsHelper. The senders (wallet, play screen, results, music list, main page, start-up) call these, never
// the clients.
class AnalyticsEvents {
public:
    // Currency names.
    static constexpr const char* kHeart = "Heart";
    static constexpr const char* kCoin = "Coin";
    static constexpr const char* kFastBooster = "FastBooster";
    static constexpr const char* kShieldBooster = "ShieldBooster";
    static constexpr const char* kErrorBooster = "ErrorBooster";
    // What currency was spent on.
    static constexpr const char* kPlayMusic = "playMusic";
    static constexpr const char* kUseBooster = "UseBooster";
    static constexpr const char* kResuemInError = "ResuemInError";
    // Event names of the game's own.
    static constexpr const char* kCurrencyCoin = "currency_coin";
    static constexpr const char* kHeartChargeTimerBegin = "heart_charge_timer_begin";
    static constexpr const char* kGamepageEndStep = "gamepage_end_step";
    static constexpr const char* kGamepageFinalStep = "gamepage_final_step";
    static constexpr const char* kListStartMusic = "list_start_music";
    static constexpr const char* kRateUs = "rate_us";
    static constexpr const char* kAppStoreName = "AppStoreName";
    static constexpr const char* kCoinsCount = "coins_count";
    static constexpr const char* kHeartCount = "heart_count";
    static constexpr const char* kFastBoosterCount = "fast_booster_count";
    static constexpr const char* kErrorBoosterCount = "error_booster_count";
    static constexpr const char* kShieldBoosterCount = "shield_booster_count";

    // Item names that carry a number: "UnLockMusic" + song id, "Heart" + hearts bought, "VisualItem" + item number.
    static std::string unlockMusicItem(std::int64_t songId) { return "UnLockMusic" + std::to_string(songId); }
    static std::string heartPackItem(std::int64_t hearts) { return "Heart" + std::to_string(hearts); }
    static std::string visualItem(std::int64_t item) { return "VisualItem" + std::to_string(item); }

    // Hearts or boosters gained (the standard earn event).
    static void earnCurrency(std::string_view currency, std::int64_t amount);
    // Coins gained: the standard earn event, then "currency_coin" with "earn". The store's coin grants send none.
    static void earnCoins(std::int64_t coins);
    // Any currency spent on `itemName` (the standard spend event alone).
    static void spendCurrency(std::string_view currency, std::int64_t amount, std::string_view itemName);
    // A heart spent on a play.
    static void spendHeartOnPlay();
    // A booster used in a play.
    static void useBooster(std::string_view booster);
    // Coins spent on `itemName` (a song, a resume, a booster pack, hearts, a skin): the standard spend event, then
    // "currency_coin" with "spend".
    static void spendCoins(std::int64_t price, std::string_view itemName);
    static void heartChargeTimerBegin();
    static void endStep(std::int32_t step);
    static void finalStep(std::int32_t levelCount);
    static void startMusic(std::string_view title);
    static void rateUs();

    struct StartupCounts {
        std::int32_t songs = 0;
        std::int64_t trustedScore = 0;
        std::int32_t coins = 0;
        std::int32_t hearts = 0;
        std::int32_t fastBoosters = 0;
        std::int32_t errorBoosters = 0;
        std::int32_t shieldBoosters = 0;
    };
    // The start-up batch, once a launch, in its fixed order.
    static void startupBatch(const StartupCounts& counts);
};

}  // namespace beatfall
