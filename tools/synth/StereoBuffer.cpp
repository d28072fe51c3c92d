/*
 * Holds interleaved samples and does the level work on them. Moments and lengths become frame
 * indices here, callers mix into those frames with add, and scaling and fades then rework the same
 * vector in place. Frame f keeps its left sample at index 2f and its right one at 2f + 1, a layout
 * the frame-based methods rely on.
 */
#include "synth/StereoBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace beatfall {
namespace {

// Climbs smoothly from 0 to 1, with 0.5 at the half-way fraction. Fractions outside 0 to 1 are
// clamped, so the gain stays in that range.
float raisedCosine(double fraction) {
    return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(fraction, 0.0, 1.0)));
}

// Rounded up: the frame's own time is never before the moment.
std::size_t framesAtMilliseconds(std::int64_t milliseconds, int sampleRate) {
    if (milliseconds <= 0) return 0;
    // 1 ms at 44100 Hz is 44.1 frames: (44100 + 999) / 1000 gives 45.
    return static_cast<std::size_t>((milliseconds * sampleRate + 999) / 1000);
}

}  // namespace

StereoBuffer::StereoBuffer(int sampleRate, std::size_t frames) : sampleRate_(sampleRate), samples_(frames * channels) {
    if (sampleRate <= 0) throw std::invalid_argument("a sample rate must be positive");
}

StereoBuffer StereoBuffer::lasting(int sampleRate, std::int64_t milliseconds) {
    return {sampleRate, framesAtMilliseconds(milliseconds, sampleRate)};
}

std::size_t StereoBuffer::frameAtMilliseconds(std::int64_t milliseconds) const {
    return framesAtMilliseconds(milliseconds, sampleRate_);
}

std::size_t StereoBuffer::framesIn(double seconds) const {
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::llround(seconds * sampleRate_));
}

void StereoBuffer::add(std::size_t frame, float left, float right) {
    if (frame >= frameCount()) return;
    samples_[frame * channels] += left;
    samples_[frame * channels + 1] += right;
}

float StereoBuffer::peak() const {
    float loudest = 0;
    for (const float sample : samples_) loudest = std::max(loudest, std::abs(sample));
    return loudest;
}

void StereoBuffer::scaleToPeak(float target) {
    const float loudest = peak();
    // Silence has no peak to divide by.
    if (loudest <= 0) return;
    const float gain = target / loudest;
    for (float& sample : samples_) sample *= gain;
}

void StereoBuffer::scaleFrame(std::size_t frame, float gain) {
    samples_[frame * channels] *= gain;
    samples_[frame * channels + 1] *= gain;
}

void StereoBuffer::fadeIn(double seconds) {
    const std::size_t frames = std::min(framesIn(seconds), frameCount());
    for (std::size_t frame = 0; frame < frames; ++frame) {
        scaleFrame(frame, raisedCosine(static_cast<double>(frame) / static_cast<double>(frames)));
    }
}

void StereoBuffer::fadeOut(double seconds) {
    const std::size_t frames = std::min(framesIn(seconds), frameCount());
    const std::size_t first = frameCount() - frames;
    for (std::size_t frame = first; frame < frameCount(); ++frame) {
        // Counts down to 0 on the last frame: a fade over 4 frames uses the fractions 3/4, 2/4,
        // 1/4 and 0. With no frames to fade the loop never runs, so nothing is divided by zero.
        scaleFrame(frame, raisedCosine(static_cast<double>(frameCount() - 1 - frame) / static_cast<double>(frames)));
    }
}

StereoBuffer StereoBuffer::excerpt(std::size_t first, std::size_t frames) const {
    // Clamping the start first keeps the unsigned subtraction below from wrapping; a start past
    // the end gives an empty copy.
    const std::size_t start = std::min(first, frameCount());
    const std::size_t count = std::min(frames, frameCount() - start);
    StereoBuffer copy(sampleRate_, count);
    std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(start * channels), count * channels,
                copy.samples_.begin());
    return copy;
}

}  // namespace beatfall
