#pragma once

#include "level/rules/MusicItem.h"
#include "synth/Score.h"

namespace beatfall {

// Writes a band's score around a chart's fixed moments, for a General MIDI synthesiser to play (the tutorial's
// song): a piano note on every tap (two at a double beat) walking the chord, with the kick under it; strings
// sounding through every held note, struck by the piano as it starts; a chord that moves every four taps, strummed
// on a nylon guitar over a warm pad and a bass; hi-hat and shaker between taps; woodblocks on the count-in. The
// score's beat is one second, so every note starts on its chart moment to the millisecond.
class ChartArranger {
public:
    static constexpr int pianoChannel = 0;
    static constexpr int stringsChannel = 1;
    static constexpr int guitarChannel = 2;
    static constexpr int padChannel = 3;
    static constexpr int bassChannel = 4;
    // Taps on one chord before the next.
    static constexpr int tapsPerChord = 4;

    // `songMilliseconds` is how long the audio runs (the level's end and its tail).
    static Score scoreOf(const MusicItem& level, std::int64_t songMilliseconds);
};

}  // namespace beatfall
