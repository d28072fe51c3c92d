#pragma once

#include <cstdint>

#include "level/rules/MusicItem.h"
#include "synth/StereoBuffer.h"

namespace beatfall {

// Makes a level's song from its chart, so that what the player hears and what the play field asks agree to the
// millisecond: a pluck and a kick on every beat, a held tone under every held note, a woodblock count-in on the
// starter beats, and a soft pad whose chord changes at every colour change.
class SongSynthesizer {
public:
    static constexpr int sampleRate = 44100;
    // The song runs on this long after the level's end, so the last notes ring out.
    static constexpr std::int32_t tailMilliseconds = 2000;
    // Longer charts are refused: they are mistakes, and would need gigabytes of samples.
    static constexpr std::int64_t longestSongMilliseconds = 30 * 60 * 1000;
    static constexpr double previewSeconds = 15;
    // Headroom below full scale: MP3 encoding overshoots the peaks of the samples it is given a little.
    static constexpr float peakLevel = 0.89f;

    // endTime (or the last moment of any list, when later) plus the tail. Throws SynthError past the longest song.
    static std::int64_t songMillisecondsOf(const MusicItem& level);

    // The whole song, 44.1 kHz stereo, normalised to `peakLevel`. Moments before 0 cannot sound and are skipped
    // with a warning, as are held notes that end before they start. Throws SynthError for a chart too long.
    static StereoBuffer render(const MusicItem& level);

    // The preview clip: `previewSeconds` from the middle of the song (all of it when shorter), faded in and out.
    static StereoBuffer preview(const StereoBuffer& song);
};

}  // namespace beatfall
