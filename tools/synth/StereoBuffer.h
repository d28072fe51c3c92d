#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace beatfall {

// Interleaved stereo float PCM (L R L R …) that voices are mixed into. Writes past the end are dropped, so a voice
// may ring on beyond the last frame without the caller cutting it.
class StereoBuffer {
public:
    static constexpr int channels = 2;

    StereoBuffer(int sampleRate, std::size_t frames);
    // Silence as long as the moment `milliseconds`: it ends on the frame that moment falls on.
    static StereoBuffer lasting(int sampleRate, std::int64_t milliseconds);

    int sampleRate() const { return sampleRate_; }
    std::size_t frameCount() const { return samples_.size() / channels; }
    double seconds() const { return static_cast<double>(frameCount()) / sampleRate_; }
    // The first frame that sounds at or after the moment, so that the clock reads the moment when it plays.
    std::size_t frameAtMilliseconds(std::int64_t milliseconds) const;
    std::size_t framesIn(double seconds) const;

    void add(std::size_t frame, float left, float right);
    float left(std::size_t frame) const { return samples_[frame * channels]; }
    float right(std::size_t frame) const { return samples_[frame * channels + 1]; }

    float peak() const;
    // Scales everything so that the loudest sample is `target`; silence stays silent.
    void scaleToPeak(float target);
    // Raised-cosine fades at the start and at the end.
    void fadeIn(double seconds);
    void fadeOut(double seconds);
    // A copy of `frames` frames from `first`, cut short at the end of the buffer.
    StereoBuffer excerpt(std::size_t first, std::size_t frames) const;

    const std::vector<float>& samples() const { return samples_; }

private:
    void scaleFrame(std::size_t frame, float gain);

    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace beatfall
