#pragma once

#include <cstdint>
#include <string_view>

#include "game/Notification.h"

namespace beatfall {

class EconomyAnalytics;

// The player's wallet: hearts (one starts or restarts a song), coins and the three boosters, kept in the encrypted
// preference store of the installed game context. Class-wide; every read goes to the store and every change is
// written at once. Each change is written, then `countsChanged` is told, then analytics hear of it.
//
// Counts never go below 0 and saturate at the largest 32-bit count instead of wrapping; prices are taken in 64
// bits. An amount of 0 or less is not a change: it is ignored and logged. Spending the last heart starts the heart
// recharge timer (the wallet writes the timer record itself, whether or not a wallet bar is open) and tells
// `startTimer`.
class HeartUtils {
public:
    // Virtual-currency names, as analytics receive them.
    static constexpr std::string_view FastBooster = "FastBooster";
    static constexpr std::string_view ShieldBooster = "ShieldBooster";
    static constexpr std::string_view ErrorBooster = "ErrorBooster";
    static constexpr std::string_view Coin = "Coin";
    static constexpr std::string_view Heart = "Heart";
    static constexpr std::int32_t kStartingHearts = 15;

    // After every change of any count.
    static Notification& countsChanged();
    // When spending a heart left none: the recharge timer has started (or was running already).
    static Notification& startTimer();
    // Where earnings and spendings are reported; null reports nothing. Held by the installed context.
    static void setAnalytics(EconomyAnalytics* analytics);

    static std::int32_t getHeartCount();
    static std::int32_t getCoinCount();
    static std::int32_t getFastBoosterCount();
    static std::int32_t getShieldBoosterCount();
    static std::int32_t getErrorBoosterCount();
    static bool hasAnyHeart();

    // Hearts set to the starting count; nothing else changes, nothing is reported.
    static void setDefaultCounts();
    static void increaseHeart(std::int32_t count);
    // Spends one heart. With no heart left nothing is spent (logged) and false is returned: callers check
    // hasAnyHeart() first.
    static bool decreaseHeart();
    static void increaseCoin(std::int32_t count, bool potEvent = true);
    // Takes up to `num` coins: never below 0. Callers report their own spending.
    static void decreaseCoin(std::int64_t num);
    // A purchase with coins: with fewer coins than the price nothing is taken and false is returned; otherwise the
    // price is taken and reported as spent on `itemName` (the standard spend event, then "currency_coin" with
    // "spend"). A price of 0 or less takes nothing and reports nothing.
    static bool payCoins(std::int64_t price, std::string_view itemName);
    static void increaseFastBooster(std::int32_t count);
    static void increaseShieldBooster(std::int32_t count);
    static void increaseErrorBooster(std::int32_t count);
    static void decreaseFastBoosterCount();
    static void decreaseShieldBoosterCount();
    static void decreaseErrorBoosterCount();
};

}  // namespace beatfall
