#pragma once

#include <cstddef>
#include <cstdint>

#include "level/rules/MusicItem.h"
#include "samples/SampleSong.h"
#include "samples/SongArranger.h"

namespace beatfall {

// A sample song's chart, read off its own score, so every circle falls on a note the player hears, to the
// millisecond. Each moment of the score is weighed by what sounds there (the tune, kick and snare, a crash, the
// chords, the bass); a section charts the moments that weigh enough, as close together as its density allows, so
// choruses run denser than verses, eighths come where tune and drums play them, and the bridge and the tune's
// rests stay sparse. The downbeat of every section is charted; the heaviest moments (accents and chord hits) are
// double beats; a tune note is held only when its instrument sounds for the note's whole length. The count-in is
// on the intro's bars, the colour changes and the big pulses where the sections start.
class ChartDeriver {
public:
    // How a section of a given density charts.
    struct SectionRule {
        double gapBeats;   // the shortest time between two circles, in beats …
        int gapMs;         // … and in milliseconds (whichever is longer)
        int threshold;     // the weight a moment needs to be charted
        int doubleWeight;  // a moment of this weight or more is a double beat (0: none)
    };
    static SectionRule ruleOf(ChartDensity density, SongArranger::Part part);
    // Circles closer than this (in beats) run together as a stream; a stream ends after `longestStream` of them,
    // with a breath before the next, so a chorus of steady eighths is played in phrases, not as one long run.
    static constexpr double streamGapBeats = 0.55;
    static constexpr std::size_t longestStream = 8;
    // A note sounding this many beats (or more) on a sustaining instrument is held.
    static double holdBeatsOf(ChartDensity density);
    // Whether a General MIDI program keeps sounding while its key is held (organs, strings, winds, leads, pads),
    // rather than dying away after the strike (pianos, mallets, plucked strings).
    static bool sustains(int program);

    // The moment of a beat as the chart writes it: whole milliseconds, truncated, as a text chart's times are.
    static std::int32_t millisecondsAt(const Score& score, double beat);

    static MusicItem derive(const SampleSong& song, const SongArranger::Song& arranged);
};

}  // namespace beatfall
