/*
 * Loads one song folder into a SongFolder: metadata, audio, cover and chart, with the problems
 * found gathered in its `refusals`. The chart is either the game's own (text or JSON) or one of
 * another game, which is folded into the same level form. Both routes then give the level the
 * song's id, title and music address, set the score ceiling, and check the chart against the
 * length of the audio. The metadata has to be read first and the audio before the chart, since
 * each later step uses what the earlier ones stored.
 */
#include "publish/SongFolder.h"

#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTranscoder.h"
#include "level/rules/ChartFolding.h"
#include "level/rules/ChartImportError.h"
#include "level/rules/ChartLint.h"
#include "level/rules/LevelFile.h"
#include "level/rules/LevelFormatError.h"
#include "level/rules/LevelTextParser.h"
#include "play/rules/ScoreCeiling.h"
#include "publish/CatalogueLayout.h"
#include "publish/CommunityChart.h"
#include "publish/PublishError.h"
#include "publish/SourceText.h"

namespace beatfall {
namespace {

struct Chart {
    std::filesystem::path file;
    LevelFile::Contents contents;
};

// A JSON chart that names an id must name the song's.
void checkChartId(SongFolder& song, const Chart& chart) {
    const MusicItem& level = chart.contents.level;
    // An id of 0 counts as none given.
    if (level.id == 0 || level.id == song.metadata.id) return;
    std::string source;
    try {
        // The file is read a second time as plain text, just to find the line of its "id" for the
        // message.
        source = SourceText::read(chart.file);
    } catch (const PublishError& error) {
        song.refusals.emplace_back(error.what());
        return;
    }
    song.refusals.push_back(SourceText::located(chart.file, SourceText::lineOfKey(source, "id"),
                                                "the chart's id " + std::to_string(level.id) +
                                                    " is not the song's id " + std::to_string(song.metadata.id) +
                                                    " (song.json)"));
}

std::optional<Chart> readChart(SongFolder& song) {
    const auto text = song.folder / SongFolder::kTextChart;
    const auto json = song.folder / SongFolder::kJsonChart;
    const bool hasText = std::filesystem::exists(text);
    const bool hasJson = std::filesystem::exists(json);
    // Equal means both or neither; exactly one chart file is wanted.
    if (hasText == hasJson) {
        song.refusals.push_back(SourceText::located(
            song.folder, {}, hasText ? "holds both chart.txt and chart.json: which one is the chart?"
                                     : "has no chart (chart.txt in the text form or chart.json in the JSON form)"));
        return std::nullopt;
    }
    Chart chart;
    chart.file = hasText ? text : json;
    try {
        chart.contents = LevelFile::read(chart.file);
    } catch (const LevelFormatError& error) {
        song.refusals.emplace_back(error.what());
        return std::nullopt;
    }
    if (hasJson) checkChartId(song, chart);
    return chart;
}

// A song.json without "msl" gets the chart's ceiling; one below it would turn an honest perfect play into a stored
// best of 69, which is the author's to decide, so it is published with a warning.
void setScoreCeiling(SongFolder& song) {
    // Needs the finished level, so the callers set its contents and end time before this.
    song.scoreCeiling = ScoreCeiling::of(song.level);
    SongMetadata& metadata = song.metadata;
    // Whether "msl" was written is told by its line and not by its value. With a ceiling of 8000,
    // a missing "msl" becomes 8000, while a written 5000 stays 5000 and earns the warning.
    if (!metadata.mslLine) {
        metadata.msl = song.scoreCeiling;
    } else if (metadata.msl < song.scoreCeiling) {
        song.warnings.push_back(SourceText::located(
            song.folder / SongFolder::kMetadata, metadata.mslLine,
            "warning: \"msl\" " + std::to_string(metadata.msl) + " is below what a perfect play of the chart scores (" +
                std::to_string(song.scoreCeiling) + " with the steps a player may go on to): such a play would be "
                "stored as a best of 69; leave \"msl\" out to publish the chart's own ceiling"));
    }
}

// music.mp3, or the song in Ogg Vorbis, FLAC or WAV to be made MP3 (music.mp3 is what a missing one is called).
std::filesystem::path audioIn(const std::filesystem::path& folder) {
    // The order is the preference: with both an MP3 and a WAV in the folder, the MP3 is used.
    for (const char* name : {"music.mp3", "music.ogg", "music.flac", "music.wav"}) {
        if (std::filesystem::exists(folder / name)) return folder / name;
    }
    return folder / SongFolder::kAudio;
}

void loadAudio(SongFolder& song) {
    if (!std::filesystem::is_regular_file(song.audio)) {
        song.refusals.push_back(SourceText::located(
            song.audio, {}, "no such file: every song needs its audio (music.mp3, or music.ogg, .flac or .wav)"));
        return;
    }
    try {
        // The whole conversion runs here as the check, but only the length and the `transcoded`
        // flag are kept; the bytes are made again when the catalogue is written.
        const AudioTranscoder::Mp3 mp3 = AudioTranscoder::toMp3(song.audio);
        song.audioSeconds = mp3.seconds;
        song.transcoded = mp3.transcoded;
    } catch (const AudioTranscodeError& error) {
        const bool mp3 = song.audio.extension() == ".mp3";
        song.refusals.push_back(SourceText::located(
            song.audio, {}, std::string(mp3 ? "not MP3 audio the game can play: " : "not audio the game can play: ") +
                                error.what()));
    }
}

// The chosen difficulty folded into the level the game plays, checked as any chart is.
void publishCommunityChart(SongFolder& song, const CommunityChart& community) {
    try {
        // Folding takes whole milliseconds, the fraction cut off: 92.5 s becomes 92500.
        song.level = ChartFolding::fold(community.chart, static_cast<std::int32_t>(song.audioSeconds * 1000)).level;
    } catch (const ChartImportError& error) {
        song.refusals.push_back(SourceText::located(community.file, {}, error.what()));
        return;
    }
    // The identity comes from song.json, whatever the chart says of itself.
    song.level.id = song.metadata.id;
    song.level.title = song.metadata.title;
    song.level.musicUrl = CatalogueLayout::music(song.metadata.id);
    setScoreCeiling(song);
    // No line table is passed for a folded chart, unlike for the game's own charts in load().
    for (const auto& problem : ChartLint::problemsOf(song.level, {}, song.audioSeconds)) {
        song.refusals.push_back(SourceText::located(community.file, problem.line, problem.text));
    }
}

}  // namespace

bool SongFolder::looksLikeJpeg(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char start[3] = {};
    in.read(reinterpret_cast<char*>(start), sizeof start);
    // The stream fails when the file cannot be opened or has fewer than three bytes, so such a
    // file is no JPEG either. FF D8 opens a JPEG image, and the next FF begins the marker after
    // it.
    return in && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF;
}

SongFolder SongFolder::load(const std::filesystem::path& folder) {
    SongFolder song;
    song.folder = folder;
    song.metadata = SongMetadata::read(folder / kMetadata, song.refusals);

    // A chart of another game names its own audio.
    const std::optional<std::filesystem::path> communityFile = CommunityChart::fileIn(folder);
    // Reads the "chart" of the metadata, so song.json must have been loaded before.
    const std::optional<CommunityChart> community =
        communityFile ? CommunityChart::read(*communityFile, song.metadata, song.refusals) : std::nullopt;
    song.audio = community ? community->audio : audioIn(folder);
    // When the other game's chart was refused, its audio is unknown; looking for music.mp3 instead
    // would add a misleading refusal about a missing file.
    if (!communityFile || community) loadAudio(song);
    if (const auto cover = folder / kCover; std::filesystem::exists(cover)) {
        if (looksLikeJpeg(cover)) {
            song.cover = cover;
        } else {
            song.refusals.push_back(SourceText::located(cover, {}, "not a JPEG image"));
        }
    }

    if (communityFile) {
        if (std::filesystem::exists(folder / kTextChart) || std::filesystem::exists(folder / kJsonChart)) {
            song.refusals.push_back(SourceText::located(folder, {}, "holds " + communityFile->filename().string() +
                                                                        " and a chart of the game's own: which one is the chart?"));
        } else if (community && song.audioSeconds > 0) {
            // Reached only with audio of a known length, because both the folding and the checks
            // measure the chart against it.
            publishCommunityChart(song, *community);
        }
        // Returns even after a refusal, so that readChart does not also complain of a missing
        // chart.txt.
        return song;
    }
    const auto chart = readChart(song);
    if (!chart) return song;
    song.level = chart->contents.level;
    if (chart->contents.kind == LevelFile::Kind::TextChart) {
        // For the text form the end is worked out from the level itself, and is 0 when none can be
        // found.
        song.level.endTime = LevelTextParser::endTimeFor(song.level).value_or(0);
    }
    song.level.id = song.metadata.id;
    song.level.title = song.metadata.title;
    song.level.musicUrl = CatalogueLayout::music(song.metadata.id);
    setScoreCeiling(song);
    // Without a length the chart cannot be held against its audio, and a refusal about notes past
    // the end would mean nothing.
    if (song.audioSeconds <= 0) return song;
    for (const auto& problem : ChartLint::problemsOf(song.level, chart->contents.lines, song.audioSeconds)) {
        song.refusals.push_back(SourceText::located(chart->file, problem.line, problem.text));
    }
    return song;
}

}  // namespace beatfall
