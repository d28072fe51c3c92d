#pragma once

#include <vector>

namespace beatfall {

// A StepMania song's clock: which second of the audio each beat falls on, from #OFFSET (beat 0 comes at −OFFSET
// seconds), the tempo changes of #BPMS, the pauses of #STOPS (after the notes on their beat) and #DELAYS (before
// them), and #WARPS, whose beats take no time and whose notes are not played (nor are those of #FAKES).
class StepManiaTiming {
public:
    // A beat and its value: beats a minute, seconds of a stop or delay, beats a warp or fake section spans.
    struct Change {
        double beat = 0;
        double value = 0;
    };
    struct Sections {
        double offsetSeconds = 0;
        std::vector<Change> bpms, stops, delays, warps, fakes;
    };

    // Throws ChartImportError for what no clock can be made of: no tempo, a tempo of 0 or less, a negative stop
    // or warp (older files wrote warps so; they read as a clock that runs back).
    explicit StepManiaTiming(Sections sections);

    double secondsAt(double beat) const;
    // Seconds of one beat at this beat.
    double secondsPerBeatAt(double beat) const;
    // The notes of this beat are not played: it lies in a warp or a fake section.
    bool isSkipped(double beat) const;

private:
    double warpedBeatsBefore(double from, double to) const;

    Sections sections_;
};

}  // namespace beatfall
