#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace beatfall {

// The last buffers a source was rendered into, each as a span of device output frames against the clip frames it
// played, so that the clip frame the listener hears at any output frame of the last few hundred milliseconds can be
// told: through a device's latency, across a pitch change and the glide that follows it. Fixed size; recording
// allocates nothing.
class HeardTimeline {
public:
    static constexpr std::size_t kSpans = 64;

    void clear() { count_ = 0; }
    bool empty() const { return count_ == 0; }

    // One rendered buffer: `frames` output frames from `firstOutputFrame`, playing unwrapped clip frames from
    // `startFrames` to `endFrames`, with `startStep` clip frames per output frame at its start (the step moves
    // evenly to the end's when the pitch glides).
    void record(std::int64_t firstOutputFrame, int frames, double startFrames, double endFrames, double startStep);

    // The clip frame played at `outputFrame` (fractional). Before the oldest span it is extrapolated back at that
    // span's step, after the newest it stays at the newest span's end.
    double clipFramesAt(double outputFrame) const;

private:
    struct Span {
        std::int64_t firstOutputFrame;
        int frames;
        double startFrames;
        double endFrames;
        double startStep;
    };

    const Span& nthNewest(std::size_t n) const { return spans_[(next_ + kSpans - 1 - n) % kSpans]; }

    std::array<Span, kSpans> spans_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

}  // namespace beatfall
