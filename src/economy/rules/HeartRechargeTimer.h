#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace beatfall {

// The heart recharge timer's stored state and its rules: started when a spent heart leaves none, it runs an hour,
// and when it has run out one batch of hearts (the configuration's numberOfHeartAfterOneHour) is given, once.
// Two records in the store of the installed context: "has_active_timer" (1 while pending) and "startTime" (the
// start instant as the game has always written it: bit 63 set, bits 0-61 the UTC instant in 100 ns ticks from
// 0001-01-01). Everything is derived from them, so time with the game closed counts and any number of wallet
// bars may watch the same timer; a wallet bar's countdown is only a display of getRemainingTime(). The records are
// read once and kept with the context until the timer writes them again (forgetStoredStart).
class HeartRechargeTimer {
public:
    static constexpr double kDurationSeconds = 3600.0;

    // Starts a timer unless one is pending (a running timer is never restarted). Returns whether it started.
    static bool startTimer();
    static bool hasActiveTimer();
    // Seconds left on the pending timer; negative once it has run out. A start in the future (the clock was set
    // back) counts as now. -1 when no timer is pending, or when the stored start cannot be read (logged): such a
    // timer counts as run out, so the player is not left waiting forever.
    static double getRemainingTime();
    // Gives the batch when a pending timer has run out: the record is cleared first, so the batch is given once
    // however many bars ask. Returns the hearts given (0 when nothing was due).
    static std::int32_t grantBatchIfDue();
    // Drops the records read from the store, so the next ask reads them again: called by whatever writes them
    // other than the timer itself (an imported save).
    static void forgetStoredStart();

    // What a wallet bar shows this frame. Every bar alive asks this each frame and gets the same answer: it comes
    // from the stored start and the wall clock alone, never from frame times, so the game's time scale (20 in fast
    // play) does not speed it up, and a bar made later needs no telling. The remaining time is clamped to
    // [0, 3600] s. A timer that has run out gives its batch here (once, whichever bar asks first) and shows nothing.
    struct Countdown {
        bool shown = false;
        double remainingSeconds = -1;
        // "mm:ss", counting down from 59:59 to 00:00.
        std::string text;
        std::int32_t batchGiven = 0;
    };
    static Countdown frame();
    static std::string countdownText(double seconds);

    // The stored form of an instant, and back (nothing for a text that is not one).
    static std::string startTimeText(std::int64_t unixMillis);
    static std::optional<std::int64_t> unixMillisOf(const std::string& startTimeText);
};

}  // namespace beatfall
