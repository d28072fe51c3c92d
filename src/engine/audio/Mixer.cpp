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

// Room for the voices of many sources from the start, so that the audio thread does not allocate for them.
constexpr std::size_t kReservedVoices = 64;

Mixer::Mixer(Clock clock) : clock_(clock ? std::move(clock) : Clock(steadyClockSeconds)) {
    voices_.reserve(kReservedVoices);
}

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
    // Grown here rather than by the audio thread, unless a render is using it.
    if (!rendering_ && voices_.capacity() < sources_.size()) voices_.reserve(2 * sources_.size());
}

void Mixer::detach(AudioSource* source) {
    {
        std::lock_guard lock(mutex_);
        std::erase(sources_, source);
        retire(std::move(source->clip_), std::move(source->resampler_));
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

void Mixer::retire(std::shared_ptr<const AudioClip> clip, std::unique_ptr<Resampler> resampler) {
    if (clip || resampler) retired_.push_back(Retired{std::move(clip), std::move(resampler), renders_});
}

void Mixer::collectRetired() {
    std::vector<Retired> released;
    {
        std::lock_guard lock(mutex_);
        if (retired_.empty()) return;
        if (!rendering_) {
            released.swap(retired_);
        } else {
            // The running render collected its voices after anything retired before it was counted.
            const auto mayBeMixed = [this](const Retired& entry) { return entry.renders >= renders_; };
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

void Mixer::setGroupVolume(SoundGroup group, double volume) {
    if (std::isnan(volume)) {
        Log::warning("Mixer: ignored a group volume that is not a number");
        return;
    }
    std::lock_guard lock(mutex_);
    groupVolumes_.at(static_cast<std::size_t>(group)) = std::clamp(volume, 0.0, 1.0);
}

double Mixer::groupVolume(SoundGroup group) const {
    std::lock_guard lock(mutex_);
    return groupVolumes_.at(static_cast<std::size_t>(group));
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
        collectVoices(outputRate);
    }
    for (Voice& voice : voices_) voice.resampler->mix(voice.playback, out, frames);
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    std::lock_guard lock(mutex_);
    writeBack(frames);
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
    lastBufferStart_ = outputFrames_;
    lastBufferFrames_ = frames;
    outputFrames_ += frames;
    outputRate_ = outputRate;
}

double Mixer::secondsSinceCallback() const { return haveCallback_ ? clock_() - smoothedCallbackInstant_ : 0.0; }

void Mixer::collectVoices(int outputRate) {
    ++renders_;
    rendering_ = true;
    voices_.clear();
    if (voices_.capacity() < sources_.size()) voices_.reserve(2 * sources_.size());
    for (AudioSource* source : sources_) {
        if (!source->playing_ || !source->clip_ || !source->resampler_) continue;
        const AudioClip* clip = source->clip_.get();
        const double step = source->pitch_ * clip->sampleRate() / outputRate;
        voices_.push_back(Voice{source, source->resampler_.get(),
                                Playback{clip, source->generation_, step,
                                         static_cast<float>(source->volume_ *
                                                            groupVolumes_[static_cast<std::size_t>(source->group_)]),
                                         source->loop_, source->position_, source->loops_}});
    }
}

// Sources that were moved, stopped or destroyed while the buffer was mixed keep what the main thread gave them.
void Mixer::writeBack(int frames) {
    for (const Voice& voice : voices_) {
        AudioSource* source = voice.source;
        const Playback& playback = voice.playback;
        if (!isAttached(source) || source->generation_ != playback.generation) continue;
        source->position_ = playback.position;
        source->loops_ = playback.loops;
        // A buffer cut short by a stream that had not caught up played its first frames, then held still in silence.
        const int played = playback.finished ? frames : playback.playedFrames;
        source->heard_.record(lastBufferStart_, played, playback.startFrames, source->exactFrames(),
                              playback.startStep);
        source->heard_.record(lastBufferStart_ + played, frames - played, source->exactFrames(),
                              source->exactFrames(), 0);
        if (playback.finished) {
            source->playing_ = false;
            source->heardFloor_ = source->exactFrames();
        }
    }
    voices_.clear();
    rendering_ = false;
}

void Mixer::advance(double seconds) {
    std::lock_guard lock(mutex_);
    deviceClock_ = false;
    if (!(seconds > 0)) return;
    for (AudioSource* source : sources_) {
        if (!source->playing_ || !source->clip_) continue;
        const auto length = static_cast<std::int64_t>(source->clip_->frameCount());
        source->position_.advance(seconds * source->pitch_ * source->clip_->sampleRate());
        source->heard_.clear();
        // The converter was not told: it starts again from the new position when a device next renders.
        source->generation_ = nextGeneration_++;
        if (source->position_.whole >= length) {
            if (source->loop_ && length > 0) {
                source->loops_ += source->position_.whole / length;
                source->position_.whole %= length;
            } else {
                source->position_ = FramePosition{length, 0.0};
                source->playing_ = false;
            }
        }
        source->heardFloor_ = source->offsetExactFrames();
    }
}

}  // namespace beatfall
