#pragma once

#include <cstdint>

namespace beatfall {

// When the fortune wheel last turned, and so when the next free spin is due: 24 hours after it. The instant lives
// under "PREF_REWARD_TIMESTAMP" in the installed context's store (milliseconds since 1970 UTC, decimal text;
// absent reads as 0). The wheel's view and the main page answer through it.
class FortuneWheelTimer {
public:
    static constexpr std::int64_t kSpinEveryMillis = 86400000;

    // Stores now as the last turn: at a spin, and at the very first launch so no free spin comes in the first day.
    static void updateLastWheelTurn();
    // A stored turn in the future (the clock was set back) is rewritten as now, so the wait is never longer than a
    // day.
    static std::int64_t lastWheelTurn();
    // Seconds until the next free spin; 0 or less once due.
    static float getRemainingTimeInSecond();
    // The wheel opens by itself only once strictly more than 24 hours have passed.
    static bool isFreeSpinDue();
};

}  // namespace beatfall
