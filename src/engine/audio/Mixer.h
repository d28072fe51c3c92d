#pragma once

#include <cstdint>
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Settings.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/FramePosition.h"
#include "engine/audio/Resampler.h"
#include "engine/audio/SoundGroup.h"

namespace beatfall {

class AudioSource;

// Plays every source of the game into one stereo stream, and keeps the song clock.
//
// Each source is resampled to the device's rate and its pitch by its own band-limited converter (see Resampler).
// A sound device calls render() from its audio thread; the headless backend calls advance() once per fixed step
// instead. While rendering for a device, a source's time() is what the listener hears: the clip time of the output
// frame that reaches the listener now, which is the frame the device was given one output latency ago (the last
// buffer's first frame plus the time since that buffer was asked for, read from the clock), plus the audio offset.
// Callback instants jitter, so they are smoothed against the steady flow of frames; the clock never goes backwards
// and never runs past the frames already rendered. A streamed song whose decoder has not caught up (the buffer
// after a seek) plays silence for the rest of that buffer and its clock holds there with it. After advance(),
// time() is the exact position plus the audio offset (never below where the clock stood).
//
// The audio thread never owns a clip, so it never frees one: a clip a source lets go of is held by the mixer until
// no render that may be mixing it is still running, and collectRetired() then releases it on the game thread.
//
// The backend stops its device (no render() running or to come) before it destroys the mixer.
class Mixer {
public:
    // Seconds from a monotonic high-resolution counter; tests inject their own.
    using Clock = std::function<double()>;

    Mixer();
    explicit Mixer(Clock clock);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // A new source of this mixer (the same as constructing AudioSource(mixer)).
    std::unique_ptr<AudioSource> createSource();
    std::size_t sourceCount() const;

    // Writes `frames` stereo frames (interleaved L R) at `outputRate`, mixing every playing source. Audio thread.
    void render(float* out, int frames, int outputRate);
    // Moves every playing source by seconds × pitch without producing sound: the null device.
    void advance(double seconds);
    // Releases the clips sources have let go of that no running render can still be mixing. Game thread; the
    // engine calls it every frame, and sources call it when they let go of a clip.
    void collectRetired();

    // Pauses every playing source but `keep` (which may be null) until releaseHold() plays them on: an overlay
    // that takes the sound, such as a video. A held source that the game plays, pauses, stops or gives a new clip
    // meanwhile is the game's again and is left as the game set it.
    void holdAllExcept(const AudioSource* keep);
    void releaseHold();
    bool holding() const;

    // The player's volume for a group, clamped to [0, 1]: it scales every source of the group on top of the
    // source's own volume, at once (from the next buffer). A value that is not a number is ignored with a warning.
    void setGroupVolume(SoundGroup group, double volume);
    double groupVolume(SoundGroup group) const;

    // Time from a buffer being asked for to its first frame reaching the listener.
    void setOutputLatency(double seconds);
    double outputLatency() const;
    // The player's calibration, added to every source's time (the "audioOffsetMs" setting).
    void setAudioOffsetMs(double milliseconds);
    double audioOffsetMs() const;
    void setClock(Clock clock);
    // Takes the audio offset from the settings ("audioOffsetMs"); a missing or unreadable value leaves it as it is.
    void applySettings(const Settings& settings);
    static constexpr const char* kAudioOffsetSetting = "audioOffsetMs";

    static double steadyClockSeconds();

private:
    friend class AudioSource;

    // What the audio thread needs of a source, copied under the lock so that mixing runs without it. The clip and
    // the resampler are not owned: their source or the retired list keeps them alive until this render has
    // written back.
    struct Voice {
        AudioSource* source;
        Resampler* resampler;
        Playback playback;
    };

    void attach(AudioSource* source);
    void detach(AudioSource* source);
    // Takes what a source lets go of, with the lock held; collectRetired() releases it.
    void retire(std::shared_ptr<const AudioClip> clip, std::unique_ptr<Resampler> resampler = {});
    void collectVoices(int outputRate);
    void writeBack(int frames);
    void noteCallback(int frames, int outputRate);
    bool isAttached(const AudioSource* source) const;
    // Seconds since the smoothed instant of the last callback; the song clock reads it with the lock held.
    double secondsSinceCallback() const;

    mutable std::mutex mutex_;
    std::vector<AudioSource*> sources_;
    Clock clock_;
    double latencySeconds_ = 0;
    double offsetMs_ = 0;
    std::array<double, kSoundGroupCount> groupVolumes_{1.0, 1.0};
    bool deviceClock_ = false;
    bool holding_ = false;
    std::uint64_t nextGeneration_ = 1;

    struct Retired {
        std::shared_ptr<const AudioClip> clip;
        std::unique_ptr<Resampler> resampler;
        std::uint64_t renders;  // renders_ when it was retired: a render counted after that cannot be mixing it
    };
    std::vector<Retired> retired_;
    std::uint64_t renders_ = 0;  // renders that have collected their voices
    bool rendering_ = false;     // from collecting the voices to writing them back

    // Smoothed callback timing: where the callbacks would fall if the device asked at a perfectly steady pace.
    bool haveCallback_ = false;
    double smoothedCallbackInstant_ = 0;
    double lastBufferSeconds_ = 0;
    std::int64_t callbacksSinceReset_ = 0;

    // The device's output frames: where the last buffer began in them, how long it was and at what rate.
    std::int64_t outputFrames_ = 0;
    std::int64_t lastBufferStart_ = 0;
    int lastBufferFrames_ = 0;
    int outputRate_ = 48000;

    // Used by the audio thread only; kept between callbacks so that rendering does not allocate.
    std::vector<Voice> voices_;
};

}  // namespace beatfall
