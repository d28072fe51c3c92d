#pragma once

#include <optional>
#include <vector>

namespace beatfall {

// Finds the audio offset from taps along a steady click track. Each tap is read on the click track's own clock,
// the one the play's songs are read on (with the offset in use at the time), and measured against the nearest
// click. The median of those distances tells the taps that belong together from the rest (a missed click, a
// double tap), which are dropped: beyond 3 median absolute deviations of the median, and never closer than
// kMinOutlierMs. The mean of the taps kept is how far the clock reads off what the player hears (with a hand's
// even jitter it is closer than their median: within 3 ms of ±10 ms jitter at 32 taps nearly always, where the
// median misses one time in thirteen); the offset that puts the taps on the clicks is the one in use minus it.
class OffsetCalibration {
public:
    static constexpr int kMinTaps = 16;
    // The calibration screen goes on refining up to this many taps.
    static constexpr int kFullTaps = 32;
    static constexpr double kMinOutlierMs = 30;
    static constexpr double kMaxSpreadMs = 40;

    struct Suggestion {
        int offsetMs = 0;       // the offset to use, rounded to whole milliseconds
        double spreadMs = 0;    // the standard deviation of the taps kept
        int tapsUsed = 0;
        int tapsDropped = 0;

        bool operator==(const Suggestion&) const = default;
    };

    // Clicks at first + k × interval seconds (k = 0, 1, …). Throws std::invalid_argument for an interval that is
    // not positive.
    OffsetCalibration(double firstClickSeconds, double intervalSeconds);

    // A tap at this time on the click track's clock, which read with `offsetInUseMs` applied. A tap before the
    // first click's half interval is ignored.
    void tap(double clockSeconds, int offsetInUseMs);
    int taps() const { return static_cast<int>(errorsMs_.size()); }
    void clear() { errorsMs_.clear(); }

    // Nothing until kMinTaps taps, when fewer than half of them are kept, or when those kept are spread wider than
    // kMaxSpreadMs (the player is not tapping along).
    std::optional<Suggestion> suggestion() const;

private:
    double firstClick_;
    double interval_;
    // Each tap's distance from its click with no offset applied, in ms.
    std::vector<double> errorsMs_;
};

}  // namespace beatfall
