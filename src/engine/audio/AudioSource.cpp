#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/audio/Mixer.h"

namespace beatfall {

AudioSource::AudioSource(Mixer& mixer) : mixer_(&mixer), resampler_(std::make_unique<Resampler>()) {
    mixer.attach(this);
}

AudioSource::~AudioSource() {
    if (mixer_) mixer_->detach(this);
}

std::unique_lock<std::mutex> AudioSource::lockMixer() const {
    if (!mixer_) return {};
    return std::unique_lock(mixer_->mutex_);
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    {
        auto lock = lockMixer();
        clip_.swap(clip);
        playing_ = false;
        held_ = false;
        rewindTo({});
        // A render may be mixing the old clip: the mixer holds it until it is done.
        if (mixer_) mixer_->retire(std::move(clip));
    }
    if (mixer_) mixer_->collectRetired();
}

std::shared_ptr<const AudioClip> AudioSource::clip() const {
    auto lock = lockMixer();
    return clip_;
}

void AudioSource::play() {
    auto lock = lockMixer();
    if (!clip_) {
        Log::warning("AudioSource: play() without a clip");
        return;
    }
    held_ = false;
    playLocked();
}

void AudioSource::playLocked() {
    if (playing_ || !clip_) return;
    const bool atEnd = position_.frames() >= clipFrames();
    if (atEnd) rewindTo({});
    playing_ = true;
    // The device has not played anything of this run yet: the clock waits at the held position until it does.
    heard_.clear();
}

void AudioSource::pause() {
    auto lock = lockMixer();
    held_ = false;
    pauseLocked();
}

void AudioSource::pauseLocked() {
    if (!playing_) return;
    heardFloor_ = (mixer_ && mixer_->deviceClock_) ? heardFrames() : offsetExactFrames();
    playing_ = false;
    heard_.clear();
}

void AudioSource::stop() {
    auto lock = lockMixer();
    held_ = false;
    playing_ = false;
    rewindTo({});
}

bool AudioSource::isPlaying() const {
    auto lock = lockMixer();
    return playing_;
}

bool AudioSource::isHeld() const {
    auto lock = lockMixer();
    return held_;
}

double AudioSource::time() const {
    auto lock = lockMixer();
    if (!clip_) return 0;
    if (!playing_) return wrappedSeconds(heardFloor_);
    if (mixer_ && mixer_->deviceClock_) {
        heardFloor_ = heardFrames();
        return wrappedSeconds(heardFloor_);
    }
    return wrappedSeconds(offsetExactFrames());
}

void AudioSource::setTime(double seconds) {
    if (std::isnan(seconds)) {
        Log::warning("AudioSource: ignored a seek to a time that is not a number");
        return;
    }
    auto lock = lockMixer();
    if (!clip_) return;
    const double frames = std::clamp(seconds * clip_->sampleRate(), 0.0, clipFrames());
    rewindTo(FramePosition::fromFrames(frames));
}

void AudioSource::setPitch(double pitch) {
    if (std::isnan(pitch)) {
        Log::warning("AudioSource: ignored a pitch that is not a number");
        return;
    }
    auto lock = lockMixer();
    pitch_ = std::clamp(pitch, 0.0, kMaxPitch);
}

double AudioSource::pitch() const {
    auto lock = lockMixer();
    return pitch_;
}

void AudioSource::setVolume(double volume) {
    if (std::isnan(volume)) {
        Log::warning("AudioSource: ignored a volume that is not a number");
        return;
    }
    auto lock = lockMixer();
    volume_ = std::clamp(volume, 0.0, 1.0);
}

double AudioSource::volume() const {
    auto lock = lockMixer();
    return volume_;
}

void AudioSource::setLoop(bool loop) {
    auto lock = lockMixer();
    loop_ = loop;
}

bool AudioSource::loop() const {
    auto lock = lockMixer();
    return loop_;
}

void AudioSource::setGroup(SoundGroup group) {
    auto lock = lockMixer();
    group_ = group;
}

SoundGroup AudioSource::group() const {
    auto lock = lockMixer();
    return group_;
}

void AudioSource::rewindTo(FramePosition position) {
    position_ = position;
    loops_ = 0;
    generation_ = mixer_ ? mixer_->nextGeneration_++ : generation_ + 1;
    heard_.clear();
    heardFloor_ = position.frames();
}

double AudioSource::clipFrames() const { return clip_ ? static_cast<double>(clip_->frameCount()) : 0.0; }

double AudioSource::exactFrames() const { return static_cast<double>(loops_) * clipFrames() + position_.frames(); }

// Without a device the listener hears the exact position; the player's offset moves the clock all the same, and it
// never goes below where it was held.
double AudioSource::offsetExactFrames() const {
    if (!mixer_ || mixer_->offsetMs_ == 0 || !clip_) return exactFrames();
    return std::max(heardFloor_, exactFrames() + mixer_->offsetMs_ / 1000.0 * clip_->sampleRate());
}

// The listener hears now the output frame that the device was given one latency ago: the last buffer's first frame
// plus the time since it was asked for, but never past its end. The source's rendered buffers tell which clip frame
// was played there.
double AudioSource::heardFrames() const {
    if (heard_.empty()) return heardFloor_;
    const double outputRate = mixer_->outputRate_;
    const double intoBuffer =
        std::min(mixer_->secondsSinceCallback() * outputRate, static_cast<double>(mixer_->lastBufferFrames_));
    const double heardOutput =
        static_cast<double>(mixer_->lastBufferStart_) + intoBuffer - mixer_->latencySeconds_ * outputRate;
    double frames = heard_.clipFramesAt(heardOutput);
    frames += mixer_->offsetMs_ / 1000.0 * clip_->sampleRate();
    return std::max(heardFloor_, frames);
}

double AudioSource::wrappedSeconds(double frames) const {
    const double length = clipFrames();
    if (loop_ && length > 0) {
        frames = std::fmod(frames, length);
        if (frames < 0) frames += length;
    } else {
        frames = std::clamp(frames, 0.0, length);
    }
    return secondsOf(frames);
}

double AudioSource::secondsOf(double frames) const { return clip_ ? frames / clip_->sampleRate() : 0.0; }

}  // namespace beatfall
