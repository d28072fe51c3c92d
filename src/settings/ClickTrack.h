#pragma once

#include <memory>

namespace beatfall {

class AudioClip;

// The calibration's steady click track, made by the game itself: a bar of four clicks at 120 beats a minute, the
// first one higher, to play looped. Each click starts exactly on its beat (a sharp attack, a short decay), so a
// tap along it can be measured against the beat.
class ClickTrack {
public:
    static constexpr double kIntervalSeconds = 0.5;
    static constexpr int kClicksPerBar = 4;
    static constexpr int kSampleRate = 48000;

    static std::shared_ptr<const AudioClip> make();
};

}  // namespace beatfall
