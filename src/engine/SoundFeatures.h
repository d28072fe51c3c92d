#pragma once

#include <vector>

namespace beatfall {

// What is heard in a song, as the importer charts it: where sounds start and how hard, the beat, and how loud the
// song is moment by moment. Plain data, so the chart rules read it without knowing how it was heard.
struct SoundFeatures {
    struct Onset {
        double ms = 0;
        // How sharply the sound starts, in the detector's own unit: compared only with the song's other onsets.
        double strength = 0;
    };

    std::vector<Onset> onsets;  // in time order
    std::vector<double> beatMs;  // the beat where the tempo tracker hears one, in time order
    double beatsPerMinute = 0;   // 0 when no tempo was heard
    // Loudness (RMS of the mono mix) of each frame of `frameMs`, from the song's start.
    std::vector<float> loudness;
    double frameMs = 0;
    double lengthMs = 0;
};

}  // namespace beatfall
