/*
 * Turns each game event into one or more LogEvent calls on the shared AnalyticsHelper and keeps no
 * state of its own. All spending goes through one local function that builds the standard
 * parameters, while coins gained or spent also send a second event of the game's own.
 */
#include "analytics/rules/AnalyticsEvents.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "analytics/rules/AnalyticsHelper.h"
#include "engine/Int32Range.h"
#include "services/PrimaryAnalyticsClient.h"

namespace beatfall {
namespace {

using Event = PrimaryAnalyticsClient::StandardEvent;
using Parameter = PrimaryAnalyticsClient::StandardParameter;
using MyParameter = AnalyticsHelper::MyParameter;

AnalyticsHelper& helper() { return AnalyticsHelper::getInstance(); }

// The one-parameter form carries 32-bit integers; a larger amount is sent as the largest one rather than wrapped.
std::int32_t narrow(std::int64_t value) { return Int32Range::saturate(value); }

// Parameters go out in a fixed order: currency, amount, item name. The amount keeps its full 64
// bits here.
void spend(std::string_view currency, std::int64_t amount, std::string_view itemName) {
    const std::vector<MyParameter> parameters = {{Parameter::VirtualCurrencyName, std::string(currency)},
                                                 {Parameter::Value, amount},
                                                 {Parameter::ItemName, std::string(itemName)}};
    helper().LogEvent(Event::SpendVirtualCurrency, parameters);
}

}  // namespace

void AnalyticsEvents::earnCurrency(std::string_view currency, std::int64_t amount) {
    const std::vector<MyParameter> parameters = {{Parameter::VirtualCurrencyName, std::string(currency)},
                                                 {Parameter::Value, amount}};
    helper().LogEvent(Event::EarnVirtualCurrency, parameters);
}

void AnalyticsEvents::earnCoins(std::int64_t coins) {
    earnCurrency(kCoin, coins);
    // Only this second event is limited to 32 bits: 3000000000 coins go out in full in the
    // standard event and as 2147483647 here.
    helper().LogEvent(kCurrencyCoin, "earn", narrow(coins));
}

void AnalyticsEvents::spendCurrency(std::string_view currency, std::int64_t amount, std::string_view itemName) {
    spend(currency, amount, itemName);
}

// The amount is fixed at 1, so each call reports one heart.
void AnalyticsEvents::spendHeartOnPlay() { spend(kHeart, 1, kPlayMusic); }

// The booster's own name serves as the currency: a fast booster is sent as FastBooster, 1,
// UseBooster.
void AnalyticsEvents::useBooster(std::string_view booster) { spend(booster, 1, kUseBooster); }

void AnalyticsEvents::spendCoins(std::int64_t price, std::string_view itemName) {
    spend(kCoin, price, itemName);
    helper().LogEvent(kCurrencyCoin, "spend", narrow(price));
}

void AnalyticsEvents::heartChargeTimerBegin() { helper().LogEvent(kHeartChargeTimerBegin); }

// The step is sent as text, so step 3 goes out as "3". The temporary string lives until LogEvent
// returns, which keeps the view valid during the call.
void AnalyticsEvents::endStep(std::int32_t step) {
    helper().LogEvent(kGamepageEndStep, "step", std::string_view(std::to_string(step)));
}

void AnalyticsEvents::finalStep(std::int32_t levelCount) {
    helper().LogEvent(kGamepageFinalStep, "step", std::string_view(std::to_string(levelCount)));
}

void AnalyticsEvents::startMusic(std::string_view title) { helper().LogEvent(kListStartMusic, "title", title); }

void AnalyticsEvents::rateUs() { helper().LogEvent(kRateUs, "type", std::string_view("CAFE")); }

void AnalyticsEvents::startupBatch(const StartupCounts& counts) {
    // The song count is reported as a level: 120 songs send LevelUp with level 120, and the same
    // number goes with the score below.
    helper().LogEvent(Event::LevelUp, Parameter::Level, counts.songs);
    const std::vector<MyParameter> score = {{Parameter::Score, counts.trustedScore},
                                            {Parameter::Level, std::int64_t{counts.songs}}};
    helper().LogEvent(Event::PostScore, score);
    helper().LogEvent(kAppStoreName, "type", std::string_view("Cafe"));
    // These counts are 32-bit already, so they need no narrowing.
    helper().LogEvent(kCoinsCount, "count", counts.coins);
    helper().LogEvent(kHeartCount, "count", counts.hearts);
    helper().LogEvent(kFastBoosterCount, "count", counts.fastBoosters);
    helper().LogEvent(kErrorBoosterCount, "count", counts.errorBoosters);
    helper().LogEvent(kShieldBoosterCount, "count", counts.shieldBoosters);
}

}  // namespace beatfall
