/*
 * Turns one chart file into songs of the player's library. importFile opens the source in a work
 * folder, then for each chart gets its audio as MP3, folds the chart into a level, checks it, and
 * gives it a title, an id and an audio path. The results wait in memory as Made entries, and only
 * when every chart has been handled does store write to the cache and the song list. A chart that
 * cannot be folded or played is left out with its reason, whereas audio that cannot be converted
 * ends the whole import.
 */
#include "catalogue/rules/SongImporter.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <stdexcept>

#include "catalogue/rules/ImportSource.h"
#include "catalogue/rules/StagedSong.h"
#include "economy/rules/DBUtils.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTranscoder.h"
#include "engine/audio/Mp3Encoder.h"
#include "engine/audio/PreviewCutter.h"
#include "engine/storage/ZipArchive.h"
#include "game/ImportedSongIds.h"
#include "game/MusicItemWrapper.h"
#include "level/rules/ChartFolding.h"
#include "level/rules/ChartImportError.h"
#include "level/rules/LevelValidator.h"
#include "services/AndroidCaller.h"

namespace beatfall {
namespace {

// A folder of the import's own, gone with everything in it however the import ends.
class WorkFolder {
public:
    explicit WorkFolder(const std::filesystem::path& parent) {
        std::random_device random;
        path_ = parent / ("import-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~WorkFolder() {
        std::error_code ignored;
        // The error_code form keeps a failed removal from throwing out of the destructor, which
        // would end the program if the import were already failing with an exception.
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would share the path, and whichever object died first would delete the folder under
    // the other.
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct Audio {
    AudioTranscoder::Mp3 mp3;
    std::vector<unsigned char> preview;
};

// One song put together, before anything of it is in the cache.
struct Made {
    SongImporter::Song song;
    MusicItem level;
    // Points into importFile's map of audios, which must outlive this entry. Charts with the same
    // music share one Audio, and std::map leaves its elements in place when others are added, so
    // the pointer stays valid.
    const Audio* audio = nullptr;
};

void writeBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffered bytes, so a write that fails only at that point
    // still sets the error state.
    out.close();
    if (!out) throw ChartImportError("cannot write " + file.string() + " (is the disk full?)");
}

Audio audioOf(const std::filesystem::path& file, std::optional<std::int32_t> previewMs) {
    Audio audio;
    try {
        audio.mp3 = AudioTranscoder::toMp3(file);
    } catch (const AudioTranscodeError& error) {
        throw ChartImportError(std::string("its audio cannot be played: ") + error.what());
    }
    const AudioDecodeResult clip = AudioClip::decodeMp3(audio.mp3.bytes, file.filename().string());
    if (!clip.ok()) throw ChartImportError("its audio cannot be played: " + clip.error);
    // A preview time of 45500 ms starts the cut at 45.5 s, and 0 is a real time meaning the very
    // start; only an absent one falls back to a default worked out from the clip's length.
    const double start = previewMs ? *previewMs / 1000.0 : PreviewCutter::defaultStart(clip.clip->lengthSeconds());
    try {
        audio.preview = PreviewCutter::cut(*clip.clip, start);
    } catch (const Mp3EncodeError& error) {
        throw ChartImportError(std::string("its preview cannot be made: ") + error.what());
    }
    return audio;
}

std::string titleOf(const ImportedChart& chart, const std::filesystem::path& file) {
    // Without a title inside the chart, a file night.osz with the chart name Hard gives "night
    // [Hard]".
    const std::string title = chart.title.empty() ? file.stem().string() : chart.title;
    return chart.chartName.empty() ? title : title + " [" + chart.chartName + "]";
}

// The level without what its id decides.
std::string contentOf(MusicItem level) {
    // musicUrl has the id in its file name, so both fields must be blanked for the same level
    // under two ids to compare as equal. The level is taken by value, so the caller's own keeps
    // them.
    level.id = 0;
    level.musicUrl.clear();
    return level.toJson();
}

// The level stored under an id, as its content; empty when there is none that reads.
std::optional<std::string> storedContent(const ContentCache& cache, std::int32_t id) {
    std::ifstream in(cache.metadataFile(id), std::ios::binary);
    if (!in) return std::nullopt;
    const std::string cipherText{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        // Reading the stored level and writing it out again gives it the same form as the new one,
        // so only a difference in content counts.
        return contentOf(MusicItem::fromJson(AndroidCaller::decrypt(cipherText)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Its id from its content: the level as the game plays it, with its title. Another song that has the id already
// (two contents of one hash) keeps it; this one takes the next id free, the same one on every import.
std::int32_t idOf(const ContentCache& cache, const MusicItem& level, const std::vector<std::int32_t>& taken) {
    const std::string content = contentOf(level);
    std::int32_t id = ImportedSongIds::idFor(content);
    while (true) {
        const std::optional<std::string> stored = storedContent(cache, id);
        // Ids given earlier in this import are not in the cache yet, so storedContent cannot see
        // them. Two identical charts in one file therefore get two ids: the second finds its first
        // id taken and moves on.
        const bool takenNow = std::find(taken.begin(), taken.end(), id) != taken.end();
        // Equal stored content means this very song was imported before, and returning its id
        // makes the import replace it rather than add a second copy.
        if (!takenNow && (!stored || *stored == content)) return id;
        // The search wraps within the range for imported songs: when kLast is held by another
        // song, kFirst is tried next.
        id = id == ImportedSongIds::kLast ? ImportedSongIds::kFirst : id + 1;
    }
}

MusicItemWrapper recordOf(const Made& made) {
    MusicItemWrapper entry;
    entry.id = made.song.id;
    entry.title = made.song.title;
    return entry;
}

// Moves every song of the file into place, or none: a failure takes back what went in before it. A song that was
// on the device already (imported before: the same id is the same level) keeps its files, each file the old one or
// the new, so nothing of it is lost.
void store(const ContentCache& cache, const std::vector<Made>& songs, const std::filesystem::path& file) {
    // Must be worked out before anything is moved, since afterwards the new songs would have files
    // too and the failure path could not tell them from songs that were there before.
    std::vector<std::int32_t> added;
    for (const Made& made : songs) {
        if (!cache.hasSongFiles(made.song.id)) added.push_back(made.song.id);
    }
    try {
        for (const Made& made : songs) {
            const StagedSong staged(cache, made.song.id);
            writeBytes(staged.audioStaging(), made.audio->mp3.bytes);
            writeBytes(staged.previewStaging(), made.audio->preview);
            // The level text is enciphered here because storedContent deciphers what it reads back
            // from the cache. An empty answer means success; any other text is thrown to reach the
            // cleanup below.
            const std::string error = staged.moveIntoPlace(AndroidCaller::encrypt(made.level.toJson()));
            if (!error.empty()) throw ChartImportError(error);
        }
        // Records go in only after the files of every song are in place, so a failed move leaves
        // no entry for a song without files.
        for (const Made& made : songs) DBUtils::insertMusicInDb(recordOf(made));
    } catch (const std::exception& error) {
        std::error_code ignored;
        // Runs over all the songs, even those not reached before the failure; removing a staging
        // file that does not exist is no error.
        for (const Made& made : songs) {
            const StagedSong staged(cache, made.song.id);
            std::filesystem::remove(staged.audioStaging(), ignored);
            staged.discard(true);
        }
        for (const std::int32_t id : added) {
            for (const auto& path : {cache.musicFile(id), cache.previewFile(id), cache.metadataFile(id)}) {
                std::filesystem::remove(path, ignored);
            }
        }
        throw ChartImportError("cannot add the songs of " + file.filename().string() + ": " + error.what());
    }
}

}  // namespace

std::string SongImporter::Song::toJsonLine() const {
    nlohmann::ordered_json line;
    line["id"] = id;
    line["title"] = title;
    line["from"] = from;
    line["chart"] = chart;
    line["taps"] = taps;
    line["doubles"] = doubles;
    line["holds"] = holds;
    line["folded"] = folded;
    line["endTimeMs"] = endTimeMs;
    // Bytes that are not valid UTF-8, which a chart's title or name may hold, are replaced; by
    // default dump would throw on them.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

SongImporter::SongImporter(ContentCache cache) : cache_(std::move(cache)) {}

SongImporter::Outcome SongImporter::importFile(const std::filesystem::path& file) {
    // Declared first so that it is destroyed last, after everything below that may still refer to
    // files in the folder.
    const WorkFolder work(cache_.root());
    ImportSource source;
    try {
        source = ImportSource::open(file, work.path());
    } catch (const ArchiveError& error) {
        throw ChartImportError(error.what());
    }
    Outcome outcome;
    outcome.leftOut = source.leftOut;
    std::map<std::filesystem::path, Audio> audios;  // each audio file made MP3 once
    std::vector<Made> songs;
    for (const ImportSource::Chart& chart : source.charts) {
        // Looked up before converting, so charts sharing a file cost one conversion. The chart
        // that first names the audio also decides where its preview starts.
        auto found = audios.find(chart.audio);
        if (found == audios.end())
            found = audios.emplace(chart.audio, audioOf(chart.audio, chart.chart.previewMs)).first;
        const Audio& audio = found->second;
        const auto audioMs = static_cast<std::int32_t>(audio.mp3.seconds * 1000);
        ChartFolding::Folded folded;
        try {
            folded = ChartFolding::fold(chart.chart, audioMs);
        } catch (const ChartImportError& error) {
            outcome.leftOut.push_back(chart.chart.chartName + ": " + error.what());
            continue;
        }
        // The title must be set before idOf, because it is part of the content that the id is
        // computed from.
        folded.level.title = titleOf(chart.chart, file);
        if (const auto refusals = LevelValidator::refusalsOf(folded.level, {}, audio.mp3.seconds); !refusals.empty()) {
            outcome.leftOut.push_back(chart.chart.chartName + ": " + refusals.front());
            continue;
        }
        std::vector<std::int32_t> taken;
        for (const Made& made : songs) taken.push_back(made.song.id);
        folded.level.id = idOf(cache_, folded.level, taken);
        folded.level.musicUrl =
            std::string(ContentCache::kMusicsFolder) + "/" + std::to_string(folded.level.id) + ".mp3";
        // Copies the title and end time out of the level before the next statement moves the level
        // away.
        Song song{folded.level.id, folded.level.title, file.string(), chart.chart.chartName, folded.taps,
                  folded.doubles,  folded.holds,       folded.folded, folded.level.endTime};
        songs.push_back({std::move(song), std::move(folded.level), &audio});
    }
    if (songs.empty()) {
        std::string reasons;
        for (const std::string& reason : outcome.leftOut) reasons += (reasons.empty() ? "" : "; ") + reason;
        throw ChartImportError("no chart of it can be played: " + reasons);
    }
    store(cache_, songs, file);
    for (Made& made : songs) outcome.songs.push_back(std::move(made.song));
    return outcome;
}

}  // namespace beatfall
