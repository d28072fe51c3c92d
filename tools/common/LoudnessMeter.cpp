/*
 * Feeds a whole piece to libebur128 in one go, then reads its integrated loudness and the highest
 * true peak of its channels. A bad format or a failed library call becomes a LoudnessError, so a
 * returned Reading is complete.
 */
#include "common/LoudnessMeter.h"

#include <ebur128.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace beatfall {
namespace {

// Lets unique_ptr free the state on every exit, including the throws. The library wants the
// address of the pointer, so it gets that of the local copy.
struct StateCloser {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

// Full scale, 1.0, gives 0 dB and 0.5 about -6; zero is answered with -inf explicitly.
double decibels(double amplitude) {
    return amplitude > 0 ? 20 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

}  // namespace

LoudnessMeter::Reading LoudnessMeter::measure(std::span<const float> samples, int channels, int sampleRate) {
    if (channels != 1 && channels != 2) {
        throw LoudnessError("loudness is measured on mono or stereo, not " + std::to_string(channels) + " channels");
    }
    if (sampleRate <= 0) throw LoudnessError("loudness needs a positive sample rate");
    std::unique_ptr<ebur128_state, StateCloser> state(ebur128_init(static_cast<unsigned>(channels),
                                                                   static_cast<unsigned long>(sampleRate),
                                                                   EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (!state) throw LoudnessError("cannot start the loudness meter");
    // Counts whole frames only: five stereo samples make two frames and the last sample is left
    // out. An empty piece skips the feeding call and reads as silence.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    if (frames > 0 && ebur128_add_frames_float(state.get(), samples.data(), frames) != EBUR128_SUCCESS) {
        throw LoudnessError("the loudness meter refuses the samples");
    }
    Reading reading;
    if (ebur128_loudness_global(state.get(), &reading.integratedLufs) != EBUR128_SUCCESS) {
        throw LoudnessError("the loudness meter cannot give the integrated loudness");
    }
    double peak = 0;
    for (unsigned channel = 0; channel < static_cast<unsigned>(channels); ++channel) {
        double channelPeak = 0;
        if (ebur128_true_peak(state.get(), channel, &channelPeak) != EBUR128_SUCCESS) {
            throw LoudnessError("the loudness meter cannot give the true peak");
        }
        // The loudest channel decides, since a ceiling has to hold for each of them.
        peak = std::max(peak, channelPeak);
    }
    reading.truePeakDbtp = decibels(peak);
    return reading;
}

}  // namespace beatfall
