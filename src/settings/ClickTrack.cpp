/*
 * Renders one bar of exponentially decaying sine clicks into a silent mono buffer and hands it out
 * as a shared, read-only clip.
 */
#include "settings/ClickTrack.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace beatfall {
namespace {

constexpr double kClickSeconds = 0.035;
constexpr double kDecaySeconds = 0.008;
constexpr double kAccentHz = 1760;
constexpr double kBeatHz = 1320;
constexpr float kLoudness = 0.6F;

}  // namespace

std::shared_ptr<const AudioClip> ClickTrack::make() {
    // With 0.5 s, 4 clicks and 48000 Hz this is 96000 frames a bar and 24000 a beat. Both are
    // whole, so looping the bar adds no drift against the beat.
    const auto barFrames = static_cast<std::size_t>(kIntervalSeconds * kClicksPerBar * kSampleRate);
    const auto beatFrames = static_cast<std::size_t>(kIntervalSeconds * kSampleRate);
    const auto clickFrames = static_cast<std::size_t>(kClickSeconds * kSampleRate);
    std::vector<float> samples(barFrames, 0.0F);
    for (int click = 0; click < kClicksPerBar; ++click) {
        const double hz = click == 0 ? kAccentHz : kBeatHz;
        const std::size_t start = static_cast<std::size_t>(click) * beatFrames;
        for (std::size_t i = 0; i < clickFrames; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // At the 35 ms cut the envelope is exp(-4.375), about 0.013, so the click ends almost
            // silent.
            const double envelope = std::exp(-t / kDecaySeconds);
            samples[start + i] = kLoudness * static_cast<float>(envelope * std::sin(2 * std::numbers::pi * hz * t));
        }
    }
    return std::make_shared<const AudioClip>("click track", 1, kSampleRate, std::move(samples));
}

}  // namespace beatfall
