#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/FramePosition.h"

struct SRC_STATE_tag;

namespace beatfall {

// What one buffer of a source is to play, and what playing it did: the audio thread's copy of a source.
struct Playback {
    const AudioClip* clip;
    // A new value restarts the converter at `position`: the source was moved, rewound or given a new clip.
    std::uint64_t generation;
    // Clip frames per output frame (pitch × clip rate / output rate): the step the source is to play at.
    double step;
    float volume;
    bool loop;
    // The clip time of the next output frame, and the completed loops; moved on by the buffer.
    FramePosition position;
    std::int64_t loops;
    // Set by mix(): where the buffer started (unwrapped clip frames, after a restart settles), the step at its
    // first frame, whether a clip that does not loop has played to its end, and how many of the buffer's frames
    // played: fewer when a streamed clip's decoder had not caught up, the rest silence with the position held.
    double startFrames = 0;
    double startStep = 0;
    bool finished = false;
    int playedFrames = 0;
};

// Band-limited rate conversion of one source, through libsamplerate's windowed-sinc converter, so that a song
// played faster or at another rate than the device's gains no aliases or images and loses no treble. Everything
// it uses is allocated when it is made: mix() allocates nothing, and it runs on the audio thread. A streamed clip
// is read from its AudioStream, which neither locks nor allocates either.
//
// The converter reads its input about half its filter ahead of the sound it puts out. The source's position is
// the clip time of the output, never the read head, so the song clock follows what is heard; the read head is
// kept here. A pitch change glides from the old step to the new one over the next buffer. A source at the
// device's rate and pitch 1 is copied through untouched.
class Resampler {
public:
    Resampler();
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // Adds `frames` stereo frames of the playback to `out`, scaled by its volume. Audio thread.
    void mix(Playback& playback, float* out, int frames);

private:
    void restart(Playback& playback, double step);
    void settleAfterRestart(Playback& playback, double step);
    // Produces `frames` frames at a constant step into `out` (added, scaled) or, without `out`, discards them.
    // Returns the frames made; fewer once the clip has played out.
    int produce(Playback& playback, double step, float* out, int frames);
    void refill(const Playback& playback);
    int copyThrough(Playback& playback, float* out, int frames);
    static void advance(Playback& playback, double clipFrames);

    SRC_STATE_tag* converter_ = nullptr;
    std::uint64_t generation_ = 0;
    double step_ = 0;  // the step the converter runs at now
    bool copying_ = false;

    // The clip frames read ahead for the converter, stereo interleaved.
    std::vector<float> input_;
    int inputOffset_ = 0;
    int inputFrames_ = 0;
    std::int64_t readHead_ = 0;  // next clip frame to read; negative before the clip's start
    bool endOfInput_ = false;
    // A streamed clip's decoder had nothing more yet: the buffer ends early, in silence, without ending the clip.
    bool starved_ = false;
    // What the converter writes before it is scaled into the mix.
    std::vector<float> output_;
};

}  // namespace beatfall
