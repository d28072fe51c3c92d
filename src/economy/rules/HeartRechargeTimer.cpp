#include "economy/rules/HeartRechargeTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "economy/rules/HeartUtils.h"
#include "economy/rules/ProgressKeys.h"
#include "engine/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/ConfigData.h"
#include "game/GameContext.h"
#include "game/TimeUtils.h"

namespace beatfall {
namespace {

// 100 ns ticks from 0001-01-01 to 1970-01-01, and per millisecond.
constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000;
constexpr std::int64_t kTicksPerMilli = 10000;
constexpr std::uint64_t kLocalTimeMark = std::uint64_t{1} << 63;
constexpr std::uint64_t kTickBits = (std::uint64_t{1} << 62) - 1;

PreferenceStore& store() { return GameContext::current().store(); }

}  // namespace

std::string HeartRechargeTimer::startTimeText(std::int64_t unixMillis) {
    const auto ticks = static_cast<std::uint64_t>(kTicksAtUnixEpoch + unixMillis * kTicksPerMilli);
    return std::to_string(static_cast<std::int64_t>(kLocalTimeMark | (ticks & kTickBits)));
}

std::optional<std::int64_t> HeartRechargeTimer::unixMillisOf(const std::string& text) {
    const std::optional<std::int64_t> stored = TimeUtils::fromStoredText(text);
    if (!stored) return std::nullopt;
    // Bits 62 and 63 say which clock the instant was read from; bits 0-61 hold the UTC instant either way.
    const auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(*stored) & kTickBits);
    return (ticks - kTicksAtUnixEpoch) / kTicksPerMilli;
}

bool HeartRechargeTimer::startTimer() {
    if (hasActiveTimer()) return false;
    // The start goes first: a flag without a start would read as run out.
    store().setString(ProgressKeys::kTimerStart, startTimeText(TimeUtils::CurrentTimeMillis()));
    store().setInt(ProgressKeys::kHasActiveTimer, 1);
    return true;
}

bool HeartRechargeTimer::hasActiveTimer() { return store().getInt(ProgressKeys::kHasActiveTimer, 0) == 1; }

double HeartRechargeTimer::getRemainingTime() {
    if (!hasActiveTimer()) return -1;
    const std::string text = store().getString(ProgressKeys::kTimerStart, "");
    const std::optional<std::int64_t> start = unixMillisOf(text);
    if (!start) {
        Log::error("heart timer: the stored start \"", text, "\" is not an instant; the timer counts as run out");
        return -1;
    }
    return kDurationSeconds - static_cast<double>(TimeUtils::millisSince(*start)) / 1000.0;
}

std::int32_t HeartRechargeTimer::grantBatchIfDue() {
    if (!hasActiveTimer() || getRemainingTime() >= 0) return 0;
    store().setInt(ProgressKeys::kHasActiveTimer, 0);
    const std::int32_t batch = ConfigData::getLastConfig().numberOfHeartAfterOneHour;
    HeartUtils::increaseHeart(batch);
    return batch > 0 ? batch : 0;
}

HeartRechargeTimer::Countdown HeartRechargeTimer::frame() {
    if (!hasActiveTimer()) return {};
    const double remaining = getRemainingTime();
    if (remaining < 0) return {.batchGiven = grantBatchIfDue()};
    const double clamped = std::clamp(remaining, 0.0, kDurationSeconds);
    return {.shown = true, .remainingSeconds = clamped, .text = countdownText(clamped)};
}

std::string HeartRechargeTimer::countdownText(double seconds) {
    // Whole seconds, the full hour shown as 59:59 so the label never reads 60:00.
    const auto whole = static_cast<int>(std::clamp(std::floor(seconds), 0.0, kDurationSeconds - 1));
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    return text;
}

}  // namespace beatfall
