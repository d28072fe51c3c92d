#include "wheel/rules/FortuneWheelTimer.h"

#include <optional>
#include <string>

#include "economy/rules/ProgressKeys.h"
#include "engine/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameContext.h"
#include "game/TimeUtils.h"

namespace beatfall {

void FortuneWheelTimer::updateLastWheelTurn() {
    GameContext::current().store().setString(ProgressKeys::kLastWheelTurn,
                                             TimeUtils::toStoredText(TimeUtils::CurrentTimeMillis()));
}

std::int64_t FortuneWheelTimer::lastWheelTurn() {
    const std::string text = GameContext::current().store().getString(ProgressKeys::kLastWheelTurn, "0");
    const std::optional<std::int64_t> instant = TimeUtils::fromStoredText(text);
    const std::int64_t now = TimeUtils::CurrentTimeMillis();
    if (instant && *instant > now) {
        // The clock was set back: the spin counts as made now, and is stored so, so the next free spin is a day
        // from now rather than a day from a moment still to come.
        Log::warning("fortune wheel: the last turn ", *instant, " lies in the future; it is stored as now");
        updateLastWheelTurn();
        return now;
    }
    if (instant) return *instant;
    Log::error("fortune wheel: the last turn \"", text, "\" is not an instant; it reads as 0");
    return 0;
}

float FortuneWheelTimer::getRemainingTimeInSecond() {
    return static_cast<float>(kSpinEveryMillis - TimeUtils::millisSince(lastWheelTurn())) / 1000.0F;
}

bool FortuneWheelTimer::isFreeSpinDue() { return TimeUtils::millisSince(lastWheelTurn()) > kSpinEveryMillis; }

}  // namespace beatfall
