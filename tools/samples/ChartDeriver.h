#pragma once

#include <cstdint>

#include "level/rules/MusicItem.h"
#include "samples/SampleSong.h"
#include "samples/SongArranger.h"

namespace beatfall {

// A sample song's chart, read off its own score, so every circle falls on a note the player hears, to the
// millisecond: taps on the tune's notes (as many as the density allows), held notes on its long notes, the drums
// filling the tune's rests in a dense chart, the count-in on the intro's bars, the colour changes and the big
// pulses where the sections start.
class ChartDeriver {
public:
    struct Density {
        double gapBeats;   // the shortest time between two circles, in beats …
        int gapMs;         // … and in milliseconds (the later of the two)
        double holdBeats;  // a note sounding this long (or longer) is held
        bool doubles;      // two circles at once where a chorus starts
        bool drums;        // kick and snare fill the tune's rests
    };
    static Density densityOf(ChartDensity density);

    // The moment of a beat as the chart writes it: whole milliseconds, truncated, as a text chart's times are.
    static std::int32_t millisecondsAt(const Score& score, double beat);

    static MusicItem derive(const SampleSong& song, const SongArranger::Song& arranged);
};

}  // namespace beatfall
