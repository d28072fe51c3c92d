/*
 * Copies a window of the song's interleaved samples, fades both ends of the copy and encodes it to
 * MP3, leaving the clip itself unchanged.
 */
#include "engine/audio/PreviewCutter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/Mp3Encoder.h"

namespace beatfall {
namespace {

// Raised-cosine gain over a fade: 0 at its start, 1 at its end.
float rampAt(double position) {
    // The clamp holds the gain at 1 past the fade, so the middle of the excerpt keeps its level.
    return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(position, 0.0, 1.0)));
}

}  // namespace

double PreviewCutter::defaultStart(double songSeconds) {
    // The two limits cross at 22.5 s: a 30 s song starts at 10, an 18 s one at 3, and a 10 s one
    // at 0.
    return std::max(0.0, std::min(songSeconds / 3, songSeconds - kSeconds));
}

std::vector<unsigned char> PreviewCutter::cut(const AudioClip& song, double startSeconds) {
    const auto channels = static_cast<std::size_t>(song.channels());
    const std::size_t songFrames = song.frameCount();
    const auto wanted = static_cast<std::size_t>(kSeconds * song.sampleRate());
    const std::size_t frames = std::min(wanted, songFrames);
    const auto asked = static_cast<std::size_t>(std::max(startSeconds, 0.0) * song.sampleRate());
    // Since frames never exceeds songFrames, this unsigned subtraction cannot wrap.
    const std::size_t first = std::min(asked, songFrames - frames);

    std::vector<float> samples(song.samples().begin() + static_cast<std::ptrdiff_t>(first * channels),
                               song.samples().begin() + static_cast<std::ptrdiff_t>((first + frames) * channels));
    const double fadeIn = kFadeInSeconds * song.sampleRate();
    const double fadeOut = kFadeOutSeconds * song.sampleRate();
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // Counted from the last frame, which gets 0 and so ends in full silence.
        const double fromEnd = static_cast<double>(frames - 1 - frame);
        const float gain = rampAt(static_cast<double>(frame) / fadeIn) * rampAt(fromEnd / fadeOut);
        for (std::size_t channel = 0; channel < channels; ++channel) samples[frame * channels + channel] *= gain;
    }
    return Mp3Encoder::encode(samples, {song.channels(), song.sampleRate(), kBitrateKbps});
}

}  // namespace beatfall
