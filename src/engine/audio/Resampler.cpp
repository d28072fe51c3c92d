#include "engine/audio/Resampler.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/audio/AudioStream.h"

namespace beatfall {
namespace {

// SRC_SINC_FASTEST keeps every alias and image of a song below −80 dB at the steps' pitches (bench_audio's
// worstSpurDb) for a small share of the callback; the better converters cost several times more.
constexpr int kConverterType = SRC_SINC_FASTEST;
// Its filter reaches about 20 input frames either side of a point (more when it downsamples, by the step): after a
// restart the converter is first run over this much of the clip before the position, so that the first frame
// heard is the song itself and not the filter waking up.
constexpr double kFilterReachFrames = 24;
constexpr int kBlockFrames = 256;
constexpr int kInputFrames = 512;
// A pitch change glides in steps this long, each a little nearer the new step.
constexpr int kGlideFrames = 32;

bool isPlayableStep(double step) { return step > 0 && src_is_valid_ratio(1 / step) != 0; }

double unwrappedFrames(const Playback& playback) {
    return static_cast<double>(playback.loops) * static_cast<double>(playback.clip->frameCount()) +
           playback.position.frames();
}

// Stereo frames of the clip from `first` on into `out` (a mono clip on both sides): copied from a clip held whole,
// pulled from a streamed one's stream.
AudioStream::Pulled clipFrames(const AudioClip& clip, std::int64_t first, float* out, int frames) {
    if (AudioStream* stream = clip.stream()) return stream->pull(first, out, frames);
    const bool stereo = clip.channels() == 2;
    for (int i = 0; i < frames; ++i) {
        const auto frame = static_cast<std::size_t>(first + i);
        const float left = clip.sample(frame, 0);
        out[2 * i] = left;
        out[2 * i + 1] = stereo ? clip.sample(frame, 1) : left;
    }
    return {frames, false};
}

}  // namespace

Resampler::Resampler() : input_(2 * kInputFrames), output_(2 * kBlockFrames) {
    int error = 0;
    converter_ = src_new(kConverterType, 2, &error);
    // Without a converter the source still plays whatever needs no conversion.
    if (!converter_) Log::warning("Resampler: no sample rate converter: ", src_strerror(error));
}

Resampler::~Resampler() {
    if (converter_) src_delete(converter_);
}

void Resampler::mix(Playback& playback, float* out, int frames) {
    playback.finished = false;
    playback.playedFrames = frames;
    starved_ = false;
    if (playback.clip->frameCount() == 0) {
        playback.finished = true;
        return;
    }
    const double target = playback.step;
    // A source at pitch 0 (or too slow for the converter) holds still and is silent.
    if (!isPlayableStep(target)) {
        playback.startFrames = unwrappedFrames(playback);
        playback.startStep = 0;
        return;
    }
    if (generation_ != playback.generation || (!copying_ && !isPlayableStep(step_))) restart(playback, target);
    if (copying_ && target != 1.0) {
        // Leaving the copy: the converter takes over at the same frame, then glides to the new step.
        copying_ = false;
        settleAfterRestart(playback, 1.0);
    }
    playback.startFrames = unwrappedFrames(playback);
    playback.startStep = step_;

    int made = 0;
    if (copying_) {
        made = copyThrough(playback, out, frames);
    } else if (!converter_) {
        return;
    } else if (step_ == target) {
        made = produce(playback, target, out, frames);
    } else {
        const double from = step_;
        const int pieces = (frames + kGlideFrames - 1) / kGlideFrames;
        for (int piece = 0; piece < pieces && made == piece * kGlideFrames; ++piece) {
            const double step = from + (target - from) * (piece + 1) / pieces;
            src_set_ratio(converter_, 1 / step);
            const int length = std::min(kGlideFrames, frames - made);
            made += produce(playback, step, out + 2 * made, length);
        }
        src_set_ratio(converter_, 1 / target);
        step_ = target;
    }
    if (made < frames && starved_) {
        playback.playedFrames = made;
    } else if (made < frames) {
        playback.finished = true;
        playback.position = FramePosition{static_cast<std::int64_t>(playback.clip->frameCount()), 0.0};
    }
}

void Resampler::restart(Playback& playback, double step) {
    generation_ = playback.generation;
    step_ = step;
    copying_ = step == 1.0 && playback.position.fraction == 0;
    if (!copying_ && converter_) settleAfterRestart(playback, step);
}

// The converter's first output frame lies on its first input frame. It is started a filter's reach before the
// position and run up to it with the output thrown away; the position ends on the first output frame at or after
// the one asked for (less than one output frame later), which is what the listener hears.
void Resampler::settleAfterRestart(Playback& playback, double step) {
    src_reset(converter_);
    src_set_ratio(converter_, 1 / step);
    step_ = step;
    inputOffset_ = 0;
    inputFrames_ = 0;
    endOfInput_ = false;
    const double at = playback.position.frames();
    if (at == 0) {
        // Before a clip's start there is silence, which is what the converter starts from anyway.
        readHead_ = 0;
        return;
    }
    const auto reach = static_cast<std::int64_t>(std::ceil(kFilterReachFrames * std::max(step, 1.0)));
    readHead_ = playback.position.whole - reach;
    playback.position = FramePosition{readHead_, 0.0};
    auto discard = static_cast<int>(std::ceil((at - static_cast<double>(readHead_)) / step - 1e-9));
    while (discard > 0) {
        const int length = std::min(discard, kBlockFrames);
        const int made = produce(playback, step, nullptr, length);
        if (made < length) break;
        discard -= length;
    }
}

int Resampler::produce(Playback& playback, double step, float* out, int frames) {
    int made = 0;
    while (made < frames) {
        if (inputFrames_ == 0 && !endOfInput_) {
            refill(playback);
            if (inputFrames_ == 0 && starved_) break;
        }
        SRC_DATA data{};
        data.data_in = input_.data() + 2 * inputOffset_;
        data.input_frames = inputFrames_;
        data.data_out = output_.data();
        data.output_frames = std::min(frames - made, kBlockFrames);
        data.end_of_input = endOfInput_ ? 1 : 0;
        data.src_ratio = 1 / step;
        // A converter error ends the sound of this source; the next restart clears it.
        if (src_process(converter_, &data) != 0) {
            generation_ = 0;
            break;
        }
        const auto used = static_cast<int>(data.input_frames_used);
        const auto generated = static_cast<int>(data.output_frames_gen);
        inputOffset_ += used;
        inputFrames_ -= used;
        if (out) {
            float* target = out + 2 * made;
            for (int i = 0; i < 2 * generated; ++i) target[i] += output_[i] * playback.volume;
        }
        made += generated;
        advance(playback, generated * step);
        // Nothing more comes out once the clip has played out, or if the converter will take no more.
        if (generated == 0 && used == 0 && (endOfInput_ || inputFrames_ > 0)) break;
    }
    return made;
}

// Silence before the clip's start, then the clip (what its stream has decoded, for a streamed one) up to its end,
// or on from its start when it loops.
void Resampler::refill(const Playback& playback) {
    const auto length = static_cast<std::int64_t>(playback.clip->frameCount());
    int filled = 0;
    while (filled < kInputFrames) {
        if (readHead_ >= length) {
            if (!playback.loop) {
                endOfInput_ = true;
                break;
            }
            readHead_ -= length;
        }
        float* into = input_.data() + 2 * filled;
        if (readHead_ < 0) {
            const int silent = static_cast<int>(std::min<std::int64_t>(kInputFrames - filled, -readHead_));
            std::fill(into, into + 2 * silent, 0.0f);
            filled += silent;
            readHead_ += silent;
            continue;
        }
        const int wanted = static_cast<int>(std::min<std::int64_t>(kInputFrames - filled, length - readHead_));
        const AudioStream::Pulled pulled = clipFrames(*playback.clip, readHead_, into, wanted);
        filled += pulled.frames;
        readHead_ += pulled.frames;
        if (pulled.frames < wanted) {
            // A stream that failed ends like the clip's end; one that has not caught up only waits.
            (pulled.ended ? endOfInput_ : starved_) = true;
            break;
        }
    }
    inputOffset_ = 0;
    inputFrames_ = filled;
}

// At the device's rate and pitch 1 every output frame is a clip frame: no filter can do better than the frame.
// The converter's input buffer is free meanwhile (leaving the copy settles the converter afresh) and carries them.
int Resampler::copyThrough(Playback& playback, float* out, int frames) {
    const auto length = static_cast<std::int64_t>(playback.clip->frameCount());
    std::int64_t whole = playback.position.whole;
    int made = 0;
    while (made < frames) {
        if (whole >= length) {
            if (!playback.loop) break;
            whole -= length;
            ++playback.loops;
        }
        const int wanted = static_cast<int>(std::min<std::int64_t>({frames - made, kInputFrames, length - whole}));
        const AudioStream::Pulled pulled = clipFrames(*playback.clip, whole, input_.data(), wanted);
        float* target = out + 2 * made;
        for (int i = 0; i < 2 * pulled.frames; ++i) target[i] += input_[i] * playback.volume;
        made += pulled.frames;
        whole += pulled.frames;
        if (pulled.frames < wanted) {
            starved_ = !pulled.ended;
            break;
        }
    }
    playback.position.whole = whole;
    advance(playback, 0);
    return made;
}

void Resampler::advance(Playback& playback, double clipFrames) {
    playback.position.advance(clipFrames);
    const auto length = static_cast<std::int64_t>(playback.clip->frameCount());
    if (playback.loop && playback.position.whole >= length) {
        playback.loops += playback.position.whole / length;
        playback.position.whole %= length;
    }
}

}  // namespace beatfall
