/*
 * Turns a piece's name into a mastered MP3 in one straight pass: the name gives a score, the
 * renderer plays it into a buffer, the fades reshape that buffer in place, and mastering writes
 * the file. The fades have to come before mastering, so that the loudness and peak it measures are
 * those of the audio as heard. An unknown name stops the run before the soundfont is touched.
 */
#include "synth/PieceJob.h"

#include <cmath>

#include "common/SongMaster.h"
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

void PieceJob::fade(StereoBuffer& audio, const Score& score) {
    audio.fadeIn(fadeInSeconds);
    audio.fadeOut(score.fadeSeconds);
}

PieceJob::Result PieceJob::writeMastered(const StereoBuffer& audio, const std::filesystem::path& out) {
    OutputFiles::makeParentFolder(out);
    const auto mastered = SongMaster::masterToFile(audio.samples(), {StereoBuffer::channels, audio.sampleRate(), bitrateKbps}, out);
    // The length counts the buffer's frames: 441000 frames at 44100 Hz give 10 s.
    const Result result{audio.seconds(), mastered.reading.integratedLufs, mastered.reading.truePeakDbtp};
    Log::debug("made ", out.string(), ": ", result.seconds, " s, ", result.lufs, " LUFS, true peak ", result.truePeakDbtp,
               " dBTP, high shelf +", mastered.shelfDb, " dB, ", mastered.encodes, " encodes");
    return result;
}

PieceJob::Result PieceJob::run(const std::string& piece, const std::filesystem::path& soundfont,
                               const std::filesystem::path& out) {
    const Score score = MenuPieces::score(piece);
    FluidRenderer renderer(soundfont);
    StereoBuffer audio = renderer.render(score);
    fade(audio, score);
    return writeMastered(audio, out);
}

}  // namespace beatfall
