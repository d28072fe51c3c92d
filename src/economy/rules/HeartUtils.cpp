/*
 * Reads and changes the wallet counts straight in the preference store; only the listeners and the
 * analytics pointer stay in memory, as state of the installed context. Gains of hearts and
 * boosters pass through one helper and booster use through another, while coins and the spending
 * of a heart have paths of their own. The order is the same throughout: write the store, notify
 * the screens, then report, so a write that throws is neither announced nor reported. Spending the
 * last heart also writes the recharge timer's record, ahead of the heart count.
 */
#include "economy/rules/HeartUtils.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <limits>

#include "economy/rules/EconomyAnalytics.h"
#include "economy/rules/HeartRechargeTimer.h"
#include "economy/rules/ProgressKeys.h"
#include "engine/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameContext.h"

namespace beatfall {
namespace {

// What the wallet keeps in memory: who listens, and where it reports. The counts themselves live in the store.
struct WalletState {
    Notification countsChanged;
    Notification startTimer;
    EconomyAnalytics* analytics = nullptr;
};

// Looked up on each call, so listeners and analytics belong to whichever context is installed at
// that moment.
WalletState& wallet() { return GameContext::current().state<WalletState>(); }
PreferenceStore& store() { return GameContext::current().store(); }

// A missing count reads as 0, and so does a negative stored one, so the sums below start from a
// valid count.
std::int32_t countUnder(const char* key) { return std::max(0, store().getInt(key, 0)); }

// Adds in 64 bits and clamps before narrowing: 2147483000 held plus 1000 gives 2147483647 instead
// of wrapping, and 30 held plus -50 gives 0.
std::int32_t saturatedSum(std::int32_t held, std::int64_t added) {
    const std::int64_t sum = static_cast<std::int64_t>(held) + added;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}

// Runs `send` before returning, so the callers' lambdas may capture their arguments by reference.
void report(const std::function<void(EconomyAnalytics&)>& send) {
    EconomyAnalytics* analytics = wallet().analytics;
    if (analytics == nullptr) return;
    try {
        send(*analytics);
    } catch (const std::exception& error) {
        Log::error("wallet: an analytics report failed (", error.what(), "); the change stands");
    }
}

// Takes 64 bits so that coin prices and 32-bit counts share one check.
bool isAmount(std::int64_t amount, std::string_view operation) {
    if (amount > 0) return true;
    Log::warning("wallet: ", operation, "(", amount, ") ignored: only a positive amount changes the wallet");
    return false;
}

// Raises a count, tells the screens, reports the gain.
void earn(const char* key, std::string_view currency, std::int32_t count, std::string_view operation) {
    if (!isAmount(count, operation)) return;
    store().setInt(key, saturatedSum(countUnder(key), count));
    HeartUtils::countsChanged().notify();
    report([&](EconomyAnalytics& analytics) { analytics.earnVirtualCurrency(currency, count); });
}

// A booster used in play: one less (never below 0), reported as a spend of one.
void useBooster(const char* key, std::string_view currency) {
    // With none left, 0 - 1 is clamped back to 0.
    store().setInt(key, saturatedSum(countUnder(key), -1));
    HeartUtils::countsChanged().notify();
    report([&](EconomyAnalytics& analytics) { analytics.spendVirtualCurrency(currency, 1, "UseBooster"); });
}

}  // namespace

Notification& HeartUtils::countsChanged() { return wallet().countsChanged; }
Notification& HeartUtils::startTimer() { return wallet().startTimer; }
void HeartUtils::setAnalytics(EconomyAnalytics* analytics) { wallet().analytics = analytics; }

std::int32_t HeartUtils::getHeartCount() { return countUnder(ProgressKeys::kHearts); }
std::int32_t HeartUtils::getCoinCount() { return countUnder(ProgressKeys::kCoins); }
std::int32_t HeartUtils::getFastBoosterCount() { return countUnder(ProgressKeys::kFastBoosters); }
std::int32_t HeartUtils::getShieldBoosterCount() { return countUnder(ProgressKeys::kShieldBoosters); }
std::int32_t HeartUtils::getErrorBoosterCount() { return countUnder(ProgressKeys::kErrorBoosters); }
bool HeartUtils::hasAnyHeart() { return getHeartCount() > 0; }

// Overwrites the count instead of adding to it: 40 hearts become 15. A pending recharge timer is
// left as it is.
void HeartUtils::setDefaultCounts() {
    store().setInt(ProgressKeys::kHearts, kStartingHearts);
    countsChanged().notify();
}

void HeartUtils::increaseHeart(std::int32_t count) { earn(ProgressKeys::kHearts, Heart, count, "increaseHeart"); }

bool HeartUtils::decreaseHeart() {
    const std::int32_t hearts = getHeartCount();
    if (hearts <= 0) {
        Log::warning("wallet: decreaseHeart with no heart left; nothing is spent");
        return false;
    }
    // Decided from the count before the write, because both the timer record and the later
    // notification depend on it.
    const bool lastHeart = hearts == 1;
    // The timer record goes first: if the store fails in between, the player keeps a heart rather than being left
    // with none and no recharge coming.
    if (lastHeart) HeartRechargeTimer::startTimer();
    store().setInt(ProgressKeys::kHearts, hearts - 1);
    if (lastHeart) {
        // This is the wallet's own notification, not HeartRechargeTimer::startTimer. It is told
        // after both writes, so a listener already finds no hearts and a pending timer.
        startTimer().notify();
        report([](EconomyAnalytics& analytics) { analytics.logEvent("heart_charge_timer_begin"); });
    }
    countsChanged().notify();
    report([](EconomyAnalytics& analytics) { analytics.spendVirtualCurrency(Heart, 1, "playMusic"); });
    return true;
}

// Does not use earn() because the report is optional here and consists of two events. With
// `potEvent` false the coins are still added and the screens still told.
void HeartUtils::increaseCoin(std::int32_t count, bool potEvent) {
    if (!isAmount(count, "increaseCoin")) return;
    store().setInt(ProgressKeys::kCoins, saturatedSum(getCoinCount(), count));
    countsChanged().notify();
    if (!potEvent) return;
    report([&](EconomyAnalytics& analytics) {
        analytics.earnVirtualCurrency(Coin, count);
        analytics.logEvent("currency_coin", "earn", count);
    });
}

void HeartUtils::decreaseCoin(std::int64_t num) {
    if (!isAmount(num, "decreaseCoin")) return;
    // Taking more than is held empties the purse without failing; payCoins is the path that
    // refuses.
    store().setInt(ProgressKeys::kCoins, saturatedSum(getCoinCount(), -num));
    countsChanged().notify();
}

bool HeartUtils::payCoins(std::int64_t price, std::string_view itemName) {
    // The balance is never negative, so a price of 0 or less passes this check and counts as paid
    // on the next line, without reaching the warning in decreaseCoin.
    if (price > getCoinCount()) return false;
    if (price <= 0) return true;
    // The balance covers the price here, so the full price is taken: 100 coins at a price of 100
    // leave 0.
    decreaseCoin(price);
    report([&](EconomyAnalytics& analytics) {
        analytics.spendVirtualCurrency(Coin, price, itemName);
        analytics.logEvent("currency_coin", "spend", price);
    });
    return true;
}

void HeartUtils::increaseFastBooster(std::int32_t count) {
    earn(ProgressKeys::kFastBoosters, FastBooster, count, "increaseFastBooster");
}
void HeartUtils::increaseShieldBooster(std::int32_t count) {
    earn(ProgressKeys::kShieldBoosters, ShieldBooster, count, "increaseShieldBooster");
}
void HeartUtils::increaseErrorBooster(std::int32_t count) {
    earn(ProgressKeys::kErrorBoosters, ErrorBooster, count, "increaseErrorBooster");
}

void HeartUtils::decreaseFastBoosterCount() { useBooster(ProgressKeys::kFastBoosters, FastBooster); }
void HeartUtils::decreaseShieldBoosterCount() { useBooster(ProgressKeys::kShieldBoosters, ShieldBooster); }
void HeartUtils::decreaseErrorBoosterCount() { useBooster(ProgressKeys::kErrorBoosters, ErrorBooster); }

}  // namespace beatfall
