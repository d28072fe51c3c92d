#include "synth/PieceJob.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mp3Encoder.h"
#include "engine/Log.h"
#include "synth/FluidRenderer.h"
#include "synth/MenuPieces.h"
#include "synth/OutputFiles.h"
#include "synth/SynthError.h"

namespace beatfall {
namespace {

// A few milliseconds at the start keep the first strike from clicking without softening it.
constexpr double fadeInSeconds = 0.003;

}  // namespace

double PieceJob::rmsOf(const StereoBuffer& audio) {
    const auto& samples = audio.samples();
    if (samples.empty()) return 0;
    double sum = 0;
    for (const float sample : samples) sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

void PieceJob::master(StereoBuffer& audio, const Score& score) {
    const double rms = rmsOf(audio);
    const float peak = audio.peak();
    if (rms > 0 && peak > 0) {
        const double gain = std::min(targetRms / rms, static_cast<double>(peakLevel) / peak);
        audio.scaleToPeak(static_cast<float>(peak * gain));
    }
    audio.fadeIn(fadeInSeconds);
    audio.fadeOut(score.fadeSeconds);
}

PieceJob::Result PieceJob::run(const std::string& piece, const std::filesystem::path& soundfont,
                               const std::filesystem::path& out) {
    const Score score = MenuPieces::score(piece);
    FluidRenderer renderer(soundfont);
    StereoBuffer audio = renderer.render(score);
    master(audio, score);
    OutputFiles::makeParentFolder(out);
    Mp3Encoder::encodeToFile(audio.samples(), {StereoBuffer::channels, FluidRenderer::sampleRate, bitrateKbps}, out);
    const Result result{audio.seconds(), rmsOf(audio), audio.peak()};
    Log::debug("made ", out.string(), ": ", result.seconds, " s, RMS ", 20 * std::log10(std::max(result.rms, 1e-9)),
               " dBFS, peak ", 20 * std::log10(std::max(result.peak, 1e-9)), " dBFS");
    return result;
}

}  // namespace beatfall
