/*
 * Runs one request from parsed options to finished files. A piece is handed whole to PieceJob. A
 * level is loaded, given its new title and id, and rendered to one buffer, either by the built-in
 * voices or by a soundfont band. That buffer feeds both the song and its preview, while the JSON
 * comes from the changed level.
 */
#include "synth/SynthJob.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "common/SongMaster.h"
#include "engine/audio/Mp3Encoder.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Settings.h"
#include "synth/ChartArranger.h"
#include "synth/ChartLoader.h"
#include "synth/FluidRenderer.h"
#include "synth/OutputFiles.h"
#include "synth/PieceJob.h"
#include "synth/SongSynthesizer.h"
#include "synth/SynthError.h"

namespace beatfall {
namespace {

// The rate is fixed here and not read from the buffer, so audio passed to writeMp3 has to be at
// 44.1 kHz.
constexpr Mp3Encoder::Format songFormat{2, SongSynthesizer::sampleRate, 128};

Settings settingsFor(const SynthOptions& options) {
    const auto file = options.settings.value_or(Paths::defaultAssetsDir() / "settings.json");
    // Only the default file may be absent, which gives empty settings. A file named by the user
    // goes on to load() even when it does not exist.
    if (!options.settings && !std::filesystem::exists(file)) return {};
    try {
        return Settings::load(file);
    } catch (const SettingsError& error) {
        throw SynthError(error.what());
    }
}

// Mastered to the loudness every song shares, as the sample songs and the menu music are.
void writeMp3(const StereoBuffer& audio, const std::filesystem::path& file) {
    OutputFiles::makeParentFolder(file);
    SongMaster::masterToFile(audio.samples(), songFormat, file);
}

void writeText(const std::string& text, const std::filesystem::path& file) {
    OutputFiles::makeParentFolder(file);
    auto temporary = file;
    // Appended to the full name, so level.json becomes level.json.partial in the same folder and
    // the rename stays within one file system.
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the last buffered bytes, so a write that fails only then still shows in
        // the stream's state below.
        out.close();
        if (!out) {
            std::error_code ignored;
            // The error_code form does not throw when the removal fails, so the SynthError below
            // is what the caller gets.
            std::filesystem::remove(temporary, ignored);
            throw SynthError("cannot write " + file.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw SynthError("cannot write " + file.string() + ": " + error.message());
    }
}

// The band of ChartArranger on the soundfont's instruments, faded as the menu music is.
StereoBuffer playedOnSoundfont(const MusicItem& level, const std::filesystem::path& soundfont) {
    // The length is worked out first, so a chart that is too long throws before the soundfont is
    // opened.
    const Score score = ChartArranger::scoreOf(level, SongSynthesizer::songMillisecondsOf(level));
    FluidRenderer renderer(soundfont);
    StereoBuffer song = renderer.render(score);
    PieceJob::fade(song, score);
    return song;
}

}  // namespace

SynthJob::Result SynthJob::run(const SynthOptions& options) {
    if (!options.piece.empty()) {
        const PieceJob::Result piece = PieceJob::run(options.piece, options.soundfont.value_or(""), options.out);
        return {piece.seconds, 0};
    }
    MusicItem level = ChartLoader::load(options.level, settingsFor(options));
    // Set before rendering and export, so the JSON carries the replacements. An empty title given
    // on purpose replaces the chart's too.
    if (options.title) level.title = *options.title;
    if (options.id) level.id = *options.id;

    Result result;
    const StereoBuffer song =
        options.soundfont ? playedOnSoundfont(level, *options.soundfont) : SongSynthesizer::render(level);
    // The song is written first: if the preview or the JSON then fails, the finished song stays on
    // disk.
    writeMp3(song, options.out);
    result.songSeconds = song.seconds();
    if (options.preview) {
        const StereoBuffer preview = SongSynthesizer::preview(song);
        writeMp3(preview, *options.preview);
        result.previewSeconds = preview.seconds();
    }
    if (options.json) writeText(level.toJson(), *options.json);
    Log::debug("made ", options.out.string(), ": ", result.songSeconds, " s");
    return result;
}

}  // namespace beatfall
