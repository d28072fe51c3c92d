#pragma once

#include <span>

namespace beatfall {

// A gentle high-shelf equaliser (the RBJ cookbook's, slope 1): everything above the corner is raised by `gainDb`,
// the lows stay as they are. The mastering brightens dull mixes with it.
class HighShelf {
public:
    // `samples` interleaved, `channels` of them, filtered in place, each channel on its own.
    static void apply(std::span<float> samples, int channels, int sampleRate, double cornerHz, double gainDb);
};

}  // namespace beatfall
