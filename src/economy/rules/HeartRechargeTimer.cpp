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

// The two records as last read from the store, kept per context: every wallet bar asks each frame, and a read of
// the sealed store costs microseconds. Only the timer and an import of a save write them, and both drop this copy.
struct StoredTimer {
    const PreferenceStore* readFrom = nullptr;
    bool active = false;
    std::string startText;
    std::optional<std::int64_t> startMillis;
};

const StoredTimer& storedTimer() {
    StoredTimer& timer = GameContext::current().state<StoredTimer>();
    const PreferenceStore& current = store();
    if (timer.readFrom != &current) {
        timer.active = current.getInt(ProgressKeys::kHasActiveTimer, 0) == 1;
        timer.startText = timer.active ? current.getString(ProgressKeys::kTimerStart, "") : std::string();
        timer.startMillis = timer.active ? HeartRechargeTimer::unixMillisOf(timer.startText) : std::nullopt;
        timer.readFrom = &current;
    }
    return timer;
}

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
    // Dropped first: a write that throws may have left either record as it was.
    forgetStoredStart();
    store().setString(ProgressKeys::kTimerStart, startTimeText(TimeUtils::CurrentTimeMillis()));
    store().setInt(ProgressKeys::kHasActiveTimer, 1);
    return true;
}

bool HeartRechargeTimer::hasActiveTimer() { return storedTimer().active; }

double HeartRechargeTimer::getRemainingTime() {
    const StoredTimer& timer = storedTimer();
    if (!timer.active) return -1;
    if (!timer.startMillis) {
        Log::error("heart timer: the stored start \"", timer.startText,
                   "\" is not an instant; the timer counts as run out");
        return -1;
    }
    return kDurationSeconds - static_cast<double>(TimeUtils::millisSince(*timer.startMillis)) / 1000.0;
}

void HeartRechargeTimer::forgetStoredStart() { GameContext::current().state<StoredTimer>().readFrom = nullptr; }

std::int32_t HeartRechargeTimer::grantBatchIfDue() {
    if (!hasActiveTimer() || getRemainingTime() >= 0) return 0;
    forgetStoredStart();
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
