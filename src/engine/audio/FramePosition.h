#pragma once

#include <cmath>
#include <cstdint>

namespace beatfall {

// A playback position in clip frames, kept as a whole part and a fraction in [0, 1) so that adding many small
// steps over a long song does not lose precision the way one growing double would.
struct FramePosition {
    std::int64_t whole = 0;
    double fraction = 0;

    static FramePosition fromFrames(double frames) {
        const double floored = std::floor(frames);
        return FramePosition{static_cast<std::int64_t>(floored), frames - floored};
    }

    double frames() const { return static_cast<double>(whole) + fraction; }

    void advance(double frames) {
        fraction += frames;
        const double carry = std::floor(fraction);
        whole += static_cast<std::int64_t>(carry);
        fraction -= carry;
    }

    friend bool operator==(const FramePosition&, const FramePosition&) = default;
};

}  // namespace beatfall
