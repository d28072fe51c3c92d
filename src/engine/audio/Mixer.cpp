#include "engine/audio/Mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/Log.h"
#include "engine/audio/AudioSource.h"

namespace beatfall {
namespace {

// The smoothing weight for a new callback instant once the first few have been averaged: small enough to average
// away scheduling jitter, large enough to follow a device whose clock runs a little fast or slow.
constexpr double kMinimumSmoothing = 1.0 / 64;
// A callback further than this from where it was expected means the device stalled or restarted.
constexpr double kMinimumStallSeconds = 0.010;

}  // namespace

Mixer::Mixer() : Mixer(steadyClockSeconds) {}

Mixer::Mixer(Clock clock) : clock_(clock ? std::move(clock) : Clock(steadyClockSeconds)) {}

Mixer::~Mixer() {
    std::lock_guard lock(mutex_);
    for (AudioSource* source : sources_) source->mixer_ = nullptr;
}

double Mixer::steadyClockSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::unique_ptr<AudioSource> Mixer::createSource() { return std::make_unique<AudioSource>(*this); }

std::size_t Mixer::sourceCount() const {
    std::lock_guard lock(mutex_);
    return sources_.size();
}

void Mixer::attach(AudioSource* source) {
    std::lock_guard lock(mutex_);
    source->generation_ = nextGeneration_++;
    sources_.push_back(source);
}

void Mixer::detach(AudioSource* source) {
    {
        std::lock_guard lock(mutex_);
        std::erase(sources_, source);
        retire(std::move(source->clip_));
    }
    collectRetired();
}

void Mixer::holdAllExcept(const AudioSource* keep) {
    std::lock_guard lock(mutex_);
    holding_ = true;
    for (AudioSource* source : sources_) {
        if (source == keep || !source->playing_) continue;
        source->pauseLocked();
        source->held_ = true;
    }
}

void Mixer::releaseHold() {
    std::lock_guard lock(mutex_);
    holding_ = false;
    for (AudioSource* source : sources_) {
        if (!source->held_) continue;
        source->held_ = false;
        source->playLocked();
    }
}

bool Mixer::holding() const {
    std::lock_guard lock(mutex_);
    return holding_;
}

void Mixer::retire(std::shared_ptr<const AudioClip> clip) {
    if (clip) retired_.push_back(RetiredClip{std::move(clip), renders_});
}

void Mixer::collectRetired() {
    std::vector<RetiredClip> released;
    {
        std::lock_guard lock(mutex_);
        if (retired_.empty()) return;
        if (!rendering_) {
            released.swap(retired_);
        } else {
            // The running render collected its voices after anything retired before it was counted.
            const auto mayBeMixed = [this](const RetiredClip& entry) { return entry.renders >= renders_; };
            const auto firstFree = std::partition(retired_.begin(), retired_.end(), mayBeMixed);
            released.assign(std::make_move_iterator(firstFree), std::make_move_iterator(retired_.end()));
            retired_.erase(firstFree, retired_.end());
        }
    }
    // Freed here, after the lock: the audio thread does not wait on the release of a long song.
}

bool Mixer::isAttached(const AudioSource* source) const {
    return std::find(sources_.begin(), sources_.end(), source) != sources_.end();
}

void Mixer::setOutputLatency(double seconds) {
    if (!std::isfinite(seconds)) {
        Log::warning("Mixer: ignored an output latency that is not a finite number");
        return;
    }
    std::lock_guard lock(mutex_);
    latencySeconds_ = std::max(seconds, 0.0);
}

double Mixer::outputLatency() const {
    std::lock_guard lock(mutex_);
    return latencySeconds_;
}

void Mixer::setAudioOffsetMs(double milliseconds) {
    if (!std::isfinite(milliseconds)) {
        Log::warning("Mixer: ignored an audio offset that is not a finite number");
        return;
    }
    std::lock_guard lock(mutex_);
    offsetMs_ = milliseconds;
}

double Mixer::audioOffsetMs() const {
    std::lock_guard lock(mutex_);
    return offsetMs_;
}

void Mixer::applySettings(const Settings& settings) {
    if (!settings.has(kAudioOffsetSetting)) return;
    const double offset = settings.number(kAudioOffsetSetting, NAN);
    if (std::isnan(offset)) {
        Log::warning("Mixer: the setting ", kAudioOffsetSetting, " is not a number: \"",
                     settings.text(kAudioOffsetSetting), "\"");
        return;
    }
    setAudioOffsetMs(offset);
}

void Mixer::setClock(Clock clock) {
    std::lock_guard lock(mutex_);
    clock_ = clock ? std::move(clock) : Clock(steadyClockSeconds);
    haveCallback_ = false;
}

void Mixer::render(float* out, int frames, int outputRate) {
    if (!out || frames <= 0) return;
    std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
    if (outputRate <= 0) return;
    {
        std::lock_guard lock(mutex_);
        deviceClock_ = true;
        noteCallback(frames, outputRate);
        collectVoices();
    }
    for (Voice& voice : voices_) mixVoice(voice, out, frames, outputRate);
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    std::lock_guard lock(mutex_);
    writeBack();
}

// Callback instants wobble by a millisecond or two around a steady pace set by the device's own clock. Each new
// instant is predicted from the previous one plus the previous buffer's length and only nudged towards what was
// measured; the first ones are averaged evenly so that the estimate settles within a few callbacks.
void Mixer::noteCallback(int frames, int outputRate) {
    const double now = clock_();
    const double predicted = smoothedCallbackInstant_ + lastBufferSeconds_;
    const double stallLimit = std::max(2 * lastBufferSeconds_, kMinimumStallSeconds);
    if (haveCallback_ && std::abs(now - predicted) <= stallLimit) {
        ++callbacksSinceReset_;
        const double weight = std::max(1.0 / static_cast<double>(callbacksSinceReset_ + 1), kMinimumSmoothing);
        smoothedCallbackInstant_ = predicted + weight * (now - predicted);
    } else {
        haveCallback_ = true;
        callbacksSinceReset_ = 0;
        smoothedCallbackInstant_ = now;
    }
    lastBufferSeconds_ = static_cast<double>(frames) / outputRate;
}

double Mixer::secondsSinceCallback() const { return haveCallback_ ? clock_() - smoothedCallbackInstant_ : 0.0; }

void Mixer::collectVoices() {
    ++renders_;
    rendering_ = true;
    voices_.clear();
    if (voices_.capacity() < sources_.size()) voices_.reserve(2 * sources_.size());
    for (AudioSource* source : sources_) {
        if (!source->playing_ || !source->clip_) continue;
        voices_.push_back(Voice{source, source->generation_, source->clip_.get(), source->position_, source->loops_,
                                source->exactFrames(), source->pitch_, static_cast<float>(source->volume_),
                                source->loop_, false});
    }
}

// Sources that were moved, stopped or destroyed while the buffer was mixed keep what the main thread gave them.
void Mixer::writeBack() {
    for (Voice& voice : voices_) {
        AudioSource* source = voice.source;
        if (!isAttached(source) || source->generation_ != voice.generation) continue;
        source->position_ = voice.position;
        source->loops_ = voice.loops;
        source->anchored_ = true;
        source->anchorFrames_ = voice.startFrames;
        source->renderedFrames_ = source->exactFrames();
        source->anchorPitch_ = voice.pitch;
        if (voice.finished) {
            source->playing_ = false;
            source->heardFloor_ = source->exactFrames();
        }
    }
    voices_.clear();
    rendering_ = false;
}

// Resamples by linear interpolation: output frame i reads the clip at start + i × step, where
// step = pitch × clipRate / outputRate. Positions come from the frame index, not from a running sum.
void Mixer::mixVoice(Voice& voice, float* out, int frames, int outputRate) {
    const AudioClip& clip = *voice.clip;
    const auto length = static_cast<std::int64_t>(clip.frameCount());
    const double step = voice.pitch * clip.sampleRate() / outputRate;
    if (length == 0) {
        voice.finished = true;
        return;
    }
    const bool stereo = clip.channels() == 2;
    std::int64_t whole = voice.position.whole;
    for (int i = 0; i < frames; ++i) {
        const double offset = voice.position.fraction + i * step;
        const double offsetWhole = std::floor(offset);
        std::int64_t index = whole + static_cast<std::int64_t>(offsetWhole);
        if (index >= length) {
            if (!voice.loop) break;
            const std::int64_t wraps = index / length;
            whole -= wraps * length;
            index -= wraps * length;
        }
        const double fraction = offset - offsetWhole;
        const std::int64_t next = index + 1 < length ? index + 1 : (voice.loop ? 0 : -1);
        const auto at = [&](std::int64_t frame, int channel) {
            return frame < 0 ? 0.0f : clip.sample(static_cast<std::size_t>(frame), stereo ? channel : 0);
        };
        for (int channel = 0; channel < 2; ++channel) {
            const float from = at(index, channel);
            const float to = at(next, channel);
            out[2 * i + channel] += (from + (to - from) * static_cast<float>(fraction)) * voice.volume;
        }
    }
    voice.position.advance(frames * step);
    if (voice.position.whole >= length) {
        if (voice.loop) {
            voice.loops += voice.position.whole / length;
            voice.position.whole %= length;
        } else {
            voice.position = FramePosition{length, 0.0};
            voice.finished = true;
        }
    }
}

void Mixer::advance(double seconds) {
    std::lock_guard lock(mutex_);
    deviceClock_ = false;
    if (!(seconds > 0)) return;
    for (AudioSource* source : sources_) {
        if (!source->playing_ || !source->clip_) continue;
        const auto length = static_cast<std::int64_t>(source->clip_->frameCount());
        source->position_.advance(seconds * source->pitch_ * source->clip_->sampleRate());
        source->anchored_ = false;
        if (source->position_.whole >= length) {
            if (source->loop_ && length > 0) {
                source->loops_ += source->position_.whole / length;
                source->position_.whole %= length;
            } else {
                source->position_ = FramePosition{length, 0.0};
                source->playing_ = false;
            }
        }
        source->heardFloor_ = source->exactFrames();
    }
}

}  // namespace beatfall
