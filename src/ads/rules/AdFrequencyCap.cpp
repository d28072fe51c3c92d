#include "ads/rules/AdFrequencyCap.h"

#include <limits>
#include <optional>
#include <string>

#include "economy/rules/ProgressKeys.h"
#include "engine/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/ConfigData.h"
#include "game/GameContext.h"
#include "game/TimeUtils.h"

namespace beatfall {
namespace {

PreferenceStore& store() { return GameContext::current().store(); }

// Only the cap writes these instants; a text that is not one anyway (a damaged store) reads as never, logged.
std::int64_t instantUnder(const char* key) {
    const std::string text = store().getString(key, "0");
    const std::optional<std::int64_t> instant = TimeUtils::fromStoredText(text);
    if (instant) return *instant;
    Log::error("ad cap: \"", key, "\" holds \"", text, "\", which is not an instant; it reads as 0");
    return 0;
}

void storeNow(const char* key) { store().setString(key, TimeUtils::toStoredText(TimeUtils::CurrentTimeMillis())); }

float secondsOf(std::int64_t millis) { return static_cast<float>(millis) / 1000.0F; }

// Opens a new window when the current one has run out. A start in the future (the clock was set back) counts as
// run out: the window it stood for can no longer be measured, and waiting for it would be waiting for the clock.
void renewWindow(const char* startKey, const char* countKey, std::int64_t length) {
    const std::int64_t start = instantUnder(startKey);
    if (start <= TimeUtils::CurrentTimeMillis() && TimeUtils::millisSince(start) < length) return;
    store().setInt(countKey, 0);
    storeNow(startKey);
}

std::int32_t countAfterOneMore(const char* key) {
    const int count = store().getInt(key, 0);
    return count == std::numeric_limits<int>::max() ? count : count + 1;
}

}  // namespace

float AdFrequencyCap::canLoadAd() {
    renewWindow(ProgressKeys::kAdDayStart, ProgressKeys::kAdsInDay, kDayMillis);
    renewWindow(ProgressKeys::kAdHourStart, ProgressKeys::kAdsInHour, kHourMillis);
    if (store().getInt(ProgressKeys::kAdsInDay, 0) >= getAdLimitIn24Hour()) {
        return secondsOf(kDayMillis - TimeUtils::millisSince(instantUnder(ProgressKeys::kAdDayStart)));
    }
    if (store().getInt(ProgressKeys::kAdsInHour, 0) >= getAdLimitIn1Hour()) {
        return secondsOf(kHourMillis - TimeUtils::millisSince(instantUnder(ProgressKeys::kAdHourStart)));
    }
    const std::int64_t gap = static_cast<std::int64_t>(getAdLimitTimeAfterShowInSec()) * 1000;
    const std::int64_t last = instantUnder(ProgressKeys::kLastAdTime);
    if (last > TimeUtils::CurrentTimeMillis()) {
        // The clock was set back past the last video: it counts as shown now, stored so, so the gap ends once.
        storeNow(ProgressKeys::kLastAdTime);
    }
    const std::int64_t sinceLast = TimeUtils::millisSince(last);
    return sinceLast >= gap ? -1.0F : secondsOf(gap - sinceLast);
}

void AdFrequencyCap::increaseAdCount() {
    store().setInt(ProgressKeys::kAdsInHour, countAfterOneMore(ProgressKeys::kAdsInHour));
    store().setInt(ProgressKeys::kAdsInDay, countAfterOneMore(ProgressKeys::kAdsInDay));
    storeNow(ProgressKeys::kLastAdTime);
}

std::int32_t AdFrequencyCap::getAdLimitIn1Hour() { return ConfigData::getLastConfig().adLimitIn1Hour; }
std::int32_t AdFrequencyCap::getAdLimitIn24Hour() { return ConfigData::getLastConfig().adLimitIn24Hour; }
std::int32_t AdFrequencyCap::getAdLimitTimeAfterShowInSec() {
    return ConfigData::getLastConfig().adLimitTimeAfterShowInSec;
}

}  // namespace beatfall
