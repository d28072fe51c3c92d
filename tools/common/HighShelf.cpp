/*
 * Brightens interleaved samples in place by running a shelf filter over one channel after another.
 */
#include "common/HighShelf.h"

#include "common/Biquad.h"

namespace beatfall {

void HighShelf::apply(std::span<float> samples, int channels, int sampleRate, double cornerHz, double gainDb) {
    if (channels <= 0 || sampleRate <= 0 || gainDb == 0) return;
    const auto step = static_cast<std::size_t>(channels);
    for (std::size_t c = 0; c < step; ++c) {
        // A new filter for each channel keeps one channel's history out of the next; in stereo,
        // channel 1 visits samples 1, 3, 5.
        Biquad shelf = Biquad::highShelf(cornerHz, gainDb, sampleRate);
        for (std::size_t i = c; i < samples.size(); i += step) samples[i] = static_cast<float>(shelf.filter(samples[i]));
    }
}

}  // namespace beatfall
