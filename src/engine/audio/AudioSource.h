#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/audio/AudioClip.h"
#include "engine/audio/FramePosition.h"
#include "engine/audio/HeardTimeline.h"
#include "engine/audio/Resampler.h"
#include "engine/audio/SoundGroup.h"

namespace beatfall {

class Mixer;

// A player of one clip, like a turntable: play, pause, stop, seek, pitch (speed and pitch together), volume and
// loop. It belongs to a mixer, which moves it forward (by rendering for a device or by a fixed advance); it joins
// the mixer when made and leaves it when destroyed. Every method may be called while the audio thread renders.
class AudioSource {
public:
    static constexpr double kMaxPitch = 16.0;

    explicit AudioSource(Mixer& mixer);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Replacing the clip stops the source and rewinds it.
    void setClip(std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> clip() const;

    // Starts or resumes; after the clip has played to its end, starts again from the beginning.
    void play();
    // Holds the position; play() continues from it.
    void pause();
    // Stops and rewinds to the start.
    void stop();
    bool isPlaying() const;
    // Paused by the mixer's hold, to play on when it ends: not stopped, though it does not play now.
    bool isHeld() const;

    // Seconds of the song that the listener hears now (see Mixer for how a device's latency is taken into account).
    double time() const;
    // Seeks; clamped to the clip's length. A value that is not a number is ignored with a warning.
    void setTime(double seconds);

    // Playback rate; 1 is normal speed. Clamped to [0, kMaxPitch].
    void setPitch(double pitch);
    double pitch() const;
    // Loudness factor, clamped to [0, 1].
    void setVolume(double volume);
    double volume() const;
    void setLoop(bool loop);
    bool loop() const;
    // Which of the mixer's group volumes also scales this source; a new source is an effect.
    void setGroup(SoundGroup group);
    SoundGroup group() const;

private:
    friend class Mixer;

    std::unique_lock<std::mutex> lockMixer() const;
    // The rest of these run with the mixer's lock held.
    void playLocked();
    void pauseLocked();
    void rewindTo(FramePosition position);
    double secondsOf(double frames) const;
    double clipFrames() const;
    double heardFrames() const;
    double exactFrames() const;
    double offsetExactFrames() const;
    double wrappedSeconds(double frames) const;

    Mixer* mixer_;
    std::shared_ptr<const AudioClip> clip_;
    bool playing_ = false;
    // Paused by the mixer's hold (an overlay took the sound), to play again when it ends; the game's own play,
    // pause, stop or new clip takes it out of the hold.
    bool held_ = false;
    bool loop_ = false;
    double pitch_ = 1.0;
    double volume_ = 1.0;
    SoundGroup group_ = SoundGroup::Effects;

    // Where the next rendered frame comes from, within [0, frameCount].
    FramePosition position_;
    // Completed loops, so that the song clock counts on across a wrap and never runs backwards.
    std::int64_t loops_ = 0;
    // Changes whenever the position is set from outside, so that a render that raced with it is not written back.
    std::uint64_t generation_ = 0;

    // The song clock in unwrapped clip frames (loops × frameCount + position): the buffers rendered since the
    // source was started or moved (none yet: the clock waits at the held position), and the last reported position,
    // which the clock never goes below.
    HeardTimeline heard_;
    mutable double heardFloor_ = 0;

    // Made here on the game thread, used by the audio thread only; the mixer retires it with the source.
    std::unique_ptr<Resampler> resampler_;
};

}  // namespace beatfall
