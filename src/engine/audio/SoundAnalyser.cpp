#include "engine/audio/SoundAnalyser.h"

#include <aubio/aubio.h>

#include <cmath>
#include <memory>

namespace beatfall {
namespace {

constexpr uint_t kOnsetWindow = 1024;
// A hop of 128 frames places each onset within 3 ms at 44.1 kHz.
constexpr uint_t kHop = 128;
constexpr uint_t kTempoWindow = 1024;
// aubio's onset is reported a little after the sound starts (its window's centre and its peak picking): 3 ms on
// sharp decaying 1.8 kHz clicks at 44.1 kHz with this window and hop, measured with the click tracks of the tests.
constexpr double kOnsetLagMs = 3;

using Onset = std::unique_ptr<aubio_onset_t, decltype(&del_aubio_onset)>;
using Tempo = std::unique_ptr<aubio_tempo_t, decltype(&del_aubio_tempo)>;
using Vector = std::unique_ptr<fvec_t, decltype(&del_fvec)>;

Vector vector(uint_t length) { return Vector(new_fvec(length), &del_fvec); }

}  // namespace

SoundFeatures SoundAnalyser::analyse(const AudioClip& clip) {
    const auto rate = static_cast<uint_t>(clip.sampleRate());
    Onset onset(new_aubio_onset("hfc", kOnsetWindow, kHop, rate), &del_aubio_onset);
    Tempo tempo(new_aubio_tempo("default", kTempoWindow, kHop, rate), &del_aubio_tempo);
    aubio_onset_set_minioi_ms(onset.get(), 40);
    aubio_onset_set_silence(onset.get(), -60);
    // A low threshold hears the quiet strikes beside loud ones; the charter chooses among them.
    aubio_onset_set_threshold(onset.get(), 0.1f);
    Vector input = vector(kHop);
    Vector onsetOut = vector(1);
    Vector tempoOut = vector(1);

    SoundFeatures features;
    features.frameMs = kFrameMs;
    features.lengthMs = clip.lengthSeconds() * 1000;
    const std::size_t framesPerLoudness = static_cast<std::size_t>(clip.sampleRate() * kFrameMs / 1000);
    double squares = 0;
    std::size_t squared = 0;

    const std::size_t channels = static_cast<std::size_t>(clip.channels());
    const std::size_t frames = clip.frameCount();
    const std::vector<float>& samples = clip.samples();
    for (std::size_t first = 0; first + kHop <= frames; first += kHop) {
        for (std::size_t i = 0; i < kHop; ++i) {
            float mono = 0;
            for (std::size_t c = 0; c < channels; ++c) mono += samples[(first + i) * channels + c];
            mono /= static_cast<float>(channels);
            input->data[i] = mono;
            squares += static_cast<double>(mono) * mono;
            if (++squared == framesPerLoudness) {
                features.loudness.push_back(static_cast<float>(std::sqrt(squares / static_cast<double>(squared))));
                squares = 0;
                squared = 0;
            }
        }
        aubio_onset_do(onset.get(), input.get(), onsetOut.get());
        if (onsetOut->data[0] > 0) {
            const double ms = std::max(0.0, aubio_onset_get_last_ms(onset.get()) - kOnsetLagMs);
            features.onsets.push_back({ms, aubio_onset_get_descriptor(onset.get())});
        }
        aubio_tempo_do(tempo.get(), input.get(), tempoOut.get());
        if (tempoOut->data[0] > 0) features.beatMs.push_back(aubio_tempo_get_last_ms(tempo.get()));
    }
    features.beatsPerMinute = aubio_tempo_get_bpm(tempo.get());
    return features;
}

}  // namespace beatfall
