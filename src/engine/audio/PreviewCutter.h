#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"

namespace beatfall {

// A song's preview: an excerpt of its audio with a short fade in and a longer fade out, as MP3.
class PreviewCutter {
public:
    static constexpr double kSeconds = 15;
    static constexpr double kFadeInSeconds = 0.4;
    static constexpr double kFadeOutSeconds = 2.0;
    static constexpr int kBitrateKbps = 128;

    // Where a preview starts when the song names no place: a third into the song, early enough to last kSeconds.
    static double defaultStart(double songSeconds);
    // The excerpt from `startSeconds` (moved earlier when the song ends first), kSeconds long or the whole song
    // when shorter. Throws Mp3EncodeError when LAME refuses the clip's format.
    static std::vector<unsigned char> cut(const AudioClip& song, double startSeconds);
};

}  // namespace beatfall
