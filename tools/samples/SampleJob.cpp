/*
 * Builds one sample song's folder, or the category list with its covers, from the built-in
 * catalogue. For a song, the sketch is arranged into a score once, and the chart, the audio and
 * the preview time are all taken from that one arrangement, so they agree on timing. Text goes
 * through writeText, which swaps a finished file into place. Failures surface as exceptions, and
 * files completed before one stay on disk.
 */
#include "samples/SampleJob.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/Mp3Encoder.h"
#include "samples/ChartDeriver.h"
#include "samples/CoverArt.h"
#include "samples/JpegWriter.h"
#include "samples/SampleSongs.h"
#include "samples/SongArranger.h"
#include "synth/FluidRenderer.h"
#include "synth/OutputFiles.h"
#include "synth/PieceJob.h"
#include "synth/SynthError.h"

namespace beatfall {
namespace {

namespace fs = std::filesystem;

// The stream is closed before it is tested, because buffered text may fail to reach the disk only
// then. The rename runs only after a good close, and either failure removes the partial file and
// throws.
void writeText(const std::string& text, const fs::path& file) {
    OutputFiles::makeParentFolder(file);
    auto temporary = file;
    temporary += ".partial";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    std::error_code error;
    if (out) fs::rename(temporary, file, error);
    if (!out || error) {
        fs::remove(temporary, error);
        throw SynthError("cannot write " + file.string());
    }
}

// The reference points into the catalogue's own list, so nothing is copied.
const SampleCategory& categoryOf(const std::string& id) {
    for (const auto& category : SampleSongs::categories()) {
        if (category.id == id) return category;
    }
    throw SynthError("sample songs name the unknown category " + id);
}

// "۴ آهنگ": a count in Persian digits and the word for songs.
std::string songCount(std::size_t count) {
    // The Persian digits run in order from U+06F0 and take two bytes each in UTF-8. For 4, U+06F4
    // splits into 0xC0 | 0x1B = 0xDB and 0x80 | 0x34 = 0xB4.
    std::string digits;
    for (const char c : std::to_string(count)) {
        const char32_t persian = U'\u06F0' + static_cast<char32_t>(c - '0');
        digits += static_cast<char>(0xC0 | (persian >> 6));
        digits += static_cast<char>(0x80 | (persian & 0x3F));
    }
    return digits + " آهنگ";
}

// Only the first chorus counts; a form without one leaves the preview at 0. Its first bar times
// the beats per bar gives a beat, which the score turns into seconds, later cut down to whole
// milliseconds (21.3339 becomes 21.333).
nlohmann::ordered_json metadataOf(const SampleSong& song, const SongArranger::Song& arranged) {
    double chorusStart = 0;
    for (const auto& section : arranged.form) {
        if (section.part == SongArranger::Part::Chorus) {
            chorusStart = arranged.score.secondsAt(static_cast<double>(section.firstBar) * arranged.score.beatsPerBar);
            break;
        }
    }
    nlohmann::ordered_json json;
    json["id"] = song.id;
    json["title"] = song.title;
    json["category"] = song.category;
    json["coinPrice"] = song.coinPrice;
    json["viedoNeeded"] = song.viedoNeeded;
    json["minStar"] = song.minStar;
    json["minCrown"] = song.minCrown;
    json["minCup"] = song.minCup;
    // No "msl": the publisher works the score ceiling out from the chart.
    json["leaderboardId"] = song.leaderboardId;
    // The preview opens on the first chorus, the song's catchiest part.
    json["previewStart"] = std::floor(chorusStart * 1000) / 1000;
    return json;
}

}  // namespace

fs::path SampleJob::folderOf(const fs::path& songsDir, std::int32_t id) {
    return songsDir / ("song_" + std::to_string(id));
}

SampleJob::Result SampleJob::writeSong(std::int32_t id, const fs::path& soundfont, const fs::path& fontsDir,
                                       const fs::path& songsDir) {
    const SampleSong* song = nullptr;
    // Callers are promised SynthError, so the catalogue's out_of_range is translated here.
    try {
        song = &SampleSongs::song(id);
    } catch (const std::out_of_range& error) {
        throw SynthError(error.what());
    }
    const fs::path folder = folderOf(songsDir, id);
    const SongArranger::Song arranged = SongArranger::arrange(*song);
    const MusicItem level = ChartDeriver::derive(*song, arranged);

    FluidRenderer renderer(soundfont);
    StereoBuffer audio = renderer.render(arranged.score);
    PieceJob::fade(audio, arranged.score);
    PieceJob::writeMastered(audio, folder / "music.mp3");
    writeText(level.toJson(), folder / "chart.json");
    writeText(metadataOf(*song, arranged).dump(2, ' ', false) + "\n", folder / "song.json");
    JpegWriter::write(CoverArt::draw(song->title, categoryOf(song->category).name, static_cast<std::uint32_t>(id), fontsDir),
                      folder / "cover.jpg");
    // Two entries of the long lists count as one hold: 6 and 2 entries give 4.
    return {audio.seconds(), level.beatList.size(), (level.longBeatList.size() + level.doubleLongBeatList.size()) / 2};
}

void SampleJob::writeCategories(const fs::path& fontsDir, const fs::path& songsDir) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Seeds follow the list order, so inserting a category shifts the seed of those after it.
    std::uint32_t seed = 100;
    for (const SampleCategory& category : SampleSongs::categories()) {
        std::size_t count = 0;
        for (const SampleSong& song : SampleSongs::all()) count += song.category == category.id ? 1 : 0;
        const std::string cover = "_covers/" + category.id + ".jpg";
        JpegWriter::write(CoverArt::draw(category.name, songCount(count), seed++, fontsDir), songsDir / cover);
        list.push_back({{"id", category.id}, {"name", category.name}, {"cover", cover}});
    }
    nlohmann::ordered_json root;
    root["categories"] = list;
    // Written after the covers, so the list names pictures that are already in place.
    writeText(root.dump(2, ' ', false) + "\n", songsDir / "categories.json");
}

}  // namespace beatfall
