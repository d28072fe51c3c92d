/*
 * Turns a songs folder into a catalogue folder in two phases: check everything, then write. The
 * checks append their findings to one shared list of refusals, so an author sees the problems of
 * the key, the categories, the configuration and the songs in a single PublishError. Writing goes
 * to a ".partial" folder beside the output, which is renamed into place at the end. Within it the
 * order matters: level and music files come first, previews are cut from the written music, and
 * the lists then take their digests from those files on disk. The members of Publication carry the
 * checked data from the first phase to the second.
 */
#include "publish/CataloguePublisher.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTranscoder.h"
#include "engine/audio/Mp3Encoder.h"
#include "game/CategoryItem.h"
#include "game/ConfigData.h"
#include "game/ConfigFormatError.h"
#include "game/FileDigestReader.h"
#include "game/JsonHelper.h"
#include "game/MusicItemWrapper.h"
#include "publish/CatalogueLayout.h"
#include "publish/CategorySource.h"
#include "engine/audio/PreviewCutter.h"
#include "publish/PublishError.h"
#include "publish/SongFolder.h"
#include "publish/SourceText.h"
#include "publish/WorkerPool.h"
#include "services/LevelCipher.h"
#include "services/NativeModuleError.h"

namespace beatfall {
namespace {

namespace fs = std::filesystem;

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

// The configuration to serve: the songs folder's own, checked key by key against what the game reads (a key it
// does not know, or a value of the wrong kind, would silently fall back to its default), or the defaults.
std::optional<std::string> configurationOf(const fs::path& songsDir, std::vector<std::string>& refusals) {
    // An empty result stands both for "no file" and for "refused"; the caller tells them apart by
    // whether `refusals` grew.
    const fs::path file = songsDir / CataloguePublisher::kConfigFile;
    if (!fs::exists(file)) return std::nullopt;
    std::string text;
    try {
        text = SourceText::read(file);
    } catch (const PublishError& error) {
        refusals.emplace_back(error.what());
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value and is refused
    // below like an array or a bare number.
    const nlohmann::json given = nlohmann::json::parse(text, nullptr, false);
    if (given.is_discarded() || !given.is_object()) {
        refusals.push_back(SourceText::located(file, {}, "must hold one JSON object (the configuration)"));
        return std::nullopt;
    }
    // The defaults in JSON form serve as the schema: their keys are the known ones, and the kind
    // of each default (text or number) is the kind asked of the value given.
    const nlohmann::json defaults = nlohmann::json::parse(ConfigData{}.toJson());
    // The list may already hold refusals of the cipher key or the categories, so this file is
    // judged by growth and not by emptiness.
    const std::size_t before = refusals.size();
    for (const auto& [key, value] : given.items()) {
        const auto known = defaults.find(key);
        const auto line = SourceText::lineOfKey(text, key);
        if (known == defaults.end()) {
            refusals.push_back(SourceText::located(file, line, "unknown key \"" + key + "\""));
        } else if (known->is_string() ? !value.is_string()
                                      : !value.is_number_integer() || value.get<std::int64_t>() < INT32_MIN ||
                                            value.get<std::int64_t>() > INT32_MAX) {
            refusals.push_back(SourceText::located(
                file, line, "\"" + key + "\" must be " + (known->is_string() ? "a text" : "a 32-bit whole number")));
        }
    }
    // A missing key reads as 0 here, so one test covers both a configuration without it and one
    // that sets it to 0.
    if (given.value("heart60Price", nlohmann::json(0)) == 0) {
        refusals.push_back(SourceText::located(file, SourceText::lineOfKey(text, "heart60Price"),
                                               "\"heart60Price\" must be set and not 0: the game ignores a "
                                               "configuration without it"));
    }
    if (refusals.size() != before) return std::nullopt;
    // What is served is the parsed configuration written out again, not the author's own text.
    return ConfigData::fromJson(text).toJson();
}

// Lists the locks of a song in a fixed order, joined by " + ": a coinPrice of 150 with a minStar
// of 6 gives "coins 150 + stars 6". A number of 0 or below is no lock, whereas viedoNeeded counts
// when it is anything but 0.
std::string opensBy(const SongMetadata& song) {
    std::vector<std::string> locks;
    if (song.viedoNeeded != 0) locks.emplace_back("video");
    if (song.coinPrice > 0) locks.push_back("coins " + std::to_string(song.coinPrice));
    if (song.minStar > 0) locks.push_back("stars " + std::to_string(song.minStar));
    if (song.minCrown > 0) locks.push_back("crowns " + std::to_string(song.minCrown));
    if (song.minCup > 0) locks.push_back("cups " + std::to_string(song.minCup));
    if (song.minDiamond > 0) locks.push_back("diamonds " + std::to_string(song.minDiamond));
    if (song.minScore > 0) locks.push_back("score " + std::to_string(song.minScore));
    if (locks.empty()) return "free";
    std::string text;
    for (const auto& lock : locks) text += (text.empty() ? "" : " + ") + lock;
    return text;
}

// Fills the list entry from the metadata alone. The digests in `files` stay unset, because they
// need the written files; listedEntryOf adds them.
MusicItemWrapper entryOf(const SongFolder& song) {
    const SongMetadata& metadata = song.metadata;
    MusicItemWrapper entry;
    entry.coinPrice = metadata.coinPrice;
    entry.id = metadata.id;
    entry.leaderboardId = metadata.leaderboardId;
    entry.metadataUrl = CatalogueLayout::levelFile(metadata.id);
    entry.minCrown = metadata.minCrown;
    entry.minCup = metadata.minCup;
    entry.minDiamond = metadata.minDiamond;
    entry.minScore = metadata.minScore;
    entry.minStar = metadata.minStar;
    entry.msl = metadata.msl;
    entry.previewUrl = CatalogueLayout::preview(metadata.id);
    entry.title = metadata.title;
    entry.viedoNeeded = metadata.viedoNeeded;
    return entry;
}

void writeFile(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test has to come after it: a disk that fills
    // up on the last block shows only then.
    out.close();
    if (!out) throw PublishError(file.string() + ": cannot be written (is the disk full?)");
}

void copyFile(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    // The error code form lets the message name both paths. A failure to create the folder above
    // throws a filesystem_error instead, which run() turns into a PublishError.
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) throw PublishError(to.string() + ": cannot copy " + from.string() + ": " + error.message());
}

std::vector<fs::path> songFolders(const fs::path& songsDir) {
    std::vector<fs::path> folders;
    std::error_code error;
    // When the folder cannot be opened, the iterator starts at its end: the loop does nothing and
    // the error is reported after it.
    for (const auto& entry : fs::directory_iterator(songsDir, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && !name.starts_with('_') && !name.starts_with('.')) folders.push_back(entry.path());
    }
    if (error) throw PublishError(songsDir.string() + ": cannot list the song folders: " + error.message());
    // A directory is listed in no particular order; sorting makes the refusals come out in the
    // same order on each run, and decides which of two songs with one id is named as the first.
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Folders alone (a build tool makes the folder of the file it expects) hold nothing to lose.
bool holdsFiles(const fs::path& folder) {
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; entry != end; entry.increment(error)) {
        if (error || !entry->is_directory()) return true;
    }
    // A step that fails moves the iterator to the end, which leaves the loop with the error set. A
    // folder that cannot be fully looked through thus counts as holding files, and is not taken
    // for an empty one.
    return static_cast<bool>(error);
}

// The output folder may be new, empty, or a catalogue published before; anything else is someone's files.
void checkOutput(const fs::path& outDir) {
    std::error_code error;
    if (!fs::exists(outDir, error)) return;
    if (!fs::is_directory(outDir, error)) throw PublishError(outDir.string() + ": exists and is not a folder");
    if (!holdsFiles(outDir)) return;
    // The category list is the mark of a catalogue published before; without it, a folder with
    // files is left alone.
    if (!fs::exists(outDir / CatalogueLayout::kCategoryList, error)) {
        throw PublishError(outDir.string() + ": holds files but no catalogue (no " +
                           std::string(CatalogueLayout::kCategoryList) + "); it is not replaced");
    }
}

// Names a sibling of the output folder, so that moving between the two is a rename within one
// parent folder. A trailing slash has to go first: "out/" has an empty file name and becomes
// "out", then "out.partial", where appending directly would give "out/.partial", inside the folder
// to be replaced.
fs::path besideOut(const fs::path& outDir, const char* suffix) {
    fs::path sibling = outDir.lexically_normal();
    if (sibling.filename().empty()) sibling = sibling.parent_path();
    sibling += suffix;
    return sibling;
}

// The new catalogue takes the old one's place in two renames, so a reader sees one or the other, never a mix; when
// the second fails, the old one goes back.
void replaceOutput(const fs::path& staged, const fs::path& outDir) {
    const fs::path old = besideOut(outDir, ".old");
    // An earlier run may have left its ".old" behind, and a folder cannot be renamed onto one that
    // holds files.
    fs::remove_all(old);
    const bool hadOne = fs::exists(outDir);
    if (hadOne) fs::rename(outDir, old);
    std::error_code error;
    fs::rename(staged, outDir, error);
    if (error) {
        // A failure to put the old catalogue back is not reported separately; the error of the
        // rename that started it is the one thrown.
        std::error_code ignored;
        if (hadOne) fs::rename(old, outDir, ignored);
        throw PublishError(outDir.string() + ": cannot put the new catalogue in place: " + error.message());
    }
    // The new catalogue is in place by now, so a failure to delete the old one does not fail the
    // publication. What remains is removed at the start of the next replacement.
    fs::remove_all(old, error);
}

// One publication, meant for a single run(): the warnings are appended to, so a second run on the
// same object would repeat them.
class Publication {
public:
    explicit Publication(const CataloguePublisher::Options& options) : options_(options) {}

    CataloguePublisher::Report run() {
        // Checked first and thrown at once, before any time goes into decoding songs.
        checkOutput(options_.outDir);
        std::vector<std::string> refusals;
        // A bad key leaves this empty and adds a refusal, so the rest is still checked and
        // reported along with it.
        const auto cipher = cipherOf(refusals);
        // Has to come before loadSongs, which checks each song's category against this list.
        categories_ = CategorySource::read(options_.songsDir, refusals);
        configuration_ = configurationOf(options_.songsDir, refusals);
        loadSongs(refusals);
        // Past this line the cipher is known to be set, since cipherOf adds a refusal whenever it
        // returns nothing; the dereference below relies on that.
        if (!refusals.empty()) throw PublishError(joined(refusals));

        const fs::path staged = besideOut(options_.outDir, ".partial");
        try {
            // Clears what an interrupted run may have left, so that no stale file ends up in the
            // new catalogue.
            fs::remove_all(staged);
            writeCatalogue(staged, *cipher);
            replaceOutput(staged, options_.outDir);
        } catch (const fs::filesystem_error& error) {
            // The clean-up takes an error code because a throw from here would hide the failure
            // that is being reported.
            std::error_code ignored;
            fs::remove_all(staged, ignored);
            throw PublishError(std::string("cannot write the catalogue: ") + error.what());
        } catch (...) {
            // Errors of other kinds, PublishError among them, pass on unchanged once the staged
            // folder is removed.
            std::error_code ignored;
            fs::remove_all(staged, ignored);
            throw;
        }
        return report();
    }

private:
    std::optional<LevelCipher> cipherOf(std::vector<std::string>& refusals) const {
        try {
            return LevelCipher::fromBase64Key(options_.cipherKeyBase64);
        } catch (const CipherKeyError& error) {
            refusals.emplace_back(error.what());
            return std::nullopt;
        }
    }

    void loadSongs(std::vector<std::string>& refusals) {
        const auto folders = songFolders(options_.songsDir);
        // Sized before the threads start: each one assigns its own element, so the vector does not
        // move under them, no lock is needed and the order stays that of the folders.
        songs_.resize(folders.size());
        WorkerPool::forEach(folders.size(), [&](std::size_t i) { songs_[i] = SongFolder::load(folders[i]); },
                            decodingThreads());
        std::set<std::string> categoryIds;
        for (const auto& category : categories_) categoryIds.insert(category.id);
        std::map<std::int32_t, fs::path> ids;
        for (const SongFolder& song : songs_) {
            refusals.insert(refusals.end(), song.refusals.begin(), song.refusals.end());
            warnings_.insert(warnings_.end(), song.warnings.begin(), song.warnings.end());
            const fs::path metadata = song.folder / SongFolder::kMetadata;
            // Songs whose id is 0 are left out of the search for duplicates.
            if (song.metadata.id != 0) {
                // emplace keeps the first owner of an id: when folders a, b and c all use 7, both
                // b and c are refused with a named as the other.
                const auto [first, added] = ids.emplace(song.metadata.id, song.folder);
                if (!added) {
                    refusals.push_back(SourceText::located(metadata, {}, "the id " + std::to_string(song.metadata.id) +
                                                                             " is also the id of " +
                                                                             first->second.string()));
                }
            }
            // An empty category gets no refusal here; the test is for a name that
            // "categories.json" does not have.
            if (!song.metadata.category.empty() && !categoryIds.contains(song.metadata.category)) {
                refusals.push_back(SourceText::located(metadata, {}, "the category \"" + song.metadata.category +
                                                                         "\" is not in " + CategorySource::kFileName));
            }
        }
        if (songs_.empty()) refusals.push_back(options_.songsDir.string() + ": holds no song folder");
        for (const auto& category : categories_) {
            if (category.cover && !SongFolder::looksLikeJpeg(*category.cover)) {
                refusals.push_back(SourceText::located(*category.cover, {}, "not a JPEG image (category \"" +
                                                                                category.id + "\")"));
            }
        }
        // Sorted only after the checks, so that refusals follow the folder order. The song lists
        // and the report both walk this vector and take their order by id from here.
        std::sort(songs_.begin(), songs_.end(),
                  [](const SongFolder& a, const SongFolder& b) { return a.metadata.id < b.metadata.id; });
    }

    // The songs' files first: the lists give each one's size and SHA-256 as written.
    void writeCatalogue(const fs::path& root, const LevelCipher& cipher) {
        writeSongFiles(root, cipher);
        std::vector<CategoryItem> items;
        // Each category gets its list file, even one without songs, because the category list
        // points to it.
        for (const auto& category : categories_) {
            std::vector<MusicItemWrapper> entries;
            for (const SongFolder& song : songs_) {
                if (song.metadata.category == category.id) entries.push_back(listedEntryOf(song, root));
            }
            writeFile(root / CatalogueLayout::songList(category.id), JsonHelper::ToJson(entries, true));
            // Stays empty for a category without a cover, and is written to the list that way.
            std::string icon;
            if (category.cover) {
                icon = CatalogueLayout::categoryCover(category.id);
                copyFile(*category.cover, root / icon);
            }
            items.push_back({category.id, category.name, icon, CatalogueLayout::songList(category.id)});
        }
        writeFile(root / CatalogueLayout::kCategoryList, JsonHelper::ToJson(items, true));
        // No configuration can only mean that the songs folder has none: a refused one has ended
        // the run before this.
        writeFile(root / CatalogueLayout::kConfiguration, configuration_.value_or(ConfigData{}.toJson()));
    }

    // Works in two passes. The first writes level, music and cover one song after another; the
    // second cuts the previews in parallel from the music files of the first, so the two cannot be
    // merged or swapped.
    void writeSongFiles(const fs::path& root, const LevelCipher& cipher) const {
        for (const SongFolder& song : songs_) {
            const std::int32_t id = song.metadata.id;
            writeFile(root / CatalogueLayout::levelFile(id), cipher.encrypt(song.level.toJson()));
            if (song.transcoded) {
                // Made MP3 again rather than kept from the checks: one song's bytes at a time, however many songs.
                const auto bytes = AudioTranscoder::toMp3(song.audio).bytes;
                writeFile(root / CatalogueLayout::music(id),
                          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            } else {
                // A song that is already MP3 is published byte for byte.
                copyFile(song.audio, root / CatalogueLayout::music(id));
            }
            if (song.cover) copyFile(*song.cover, root / CatalogueLayout::cover(id));
        }
        // Previews are encoded anew: the slow part, one song per core.
        WorkerPool::forEach(
            songs_.size(),
            [&](std::size_t i) {
                // The threads share only data that is read, and each writes to a path made from
                // its own song's id, so they need no lock.
                const SongFolder& song = songs_[i];
                // Decoded again rather than kept from the checks: one song's samples per core, however many songs.
                // The published MP3: the song's own, or the one made of its other format.
                const auto published = root / CatalogueLayout::music(song.metadata.id);
                const auto decoded = AudioClip::decodeMp3File(published);
                // Names the author's own file and not the staged copy, which is removed when this
                // is thrown.
                if (!decoded.ok()) throw PublishError(song.audio.string() + ": cannot be decoded again: " + decoded.error);
                const auto bytes = PreviewCutter::cut(*decoded.clip, previewStartOf(song));
                writeFile(root / CatalogueLayout::preview(song.metadata.id),
                          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            },
            decodingThreads());
    }

    // Each thread holds one decoded song (some 40 MB for two minutes of stereo): on a machine of many cores the
    // songs in memory at once are capped, so that publishing takes the same memory everywhere.
    unsigned decodingThreads() const {
        // hardware_concurrency may answer 0 when the number of cores is unknown; the clamp raises
        // that to 1. Sixteen cores give 6 threads, and a setting of 12 is held to 6 as well, while
        // 3 stays 3.
        const unsigned cores = options_.threads != 0 ? options_.threads : std::thread::hardware_concurrency();
        return std::clamp(cores, 1U, CataloguePublisher::kMostSongsDecodedAtOnce);
    }

    // Completes entryOf with the digests of the level, preview and music files. All three must
    // already be under `root`; the cover is listed without a digest.
    static MusicItemWrapper listedEntryOf(const SongFolder& song, const fs::path& root) {
        MusicItemWrapper entry = entryOf(song);
        const std::int32_t id = song.metadata.id;
        entry.files.level = digestOf(root / CatalogueLayout::levelFile(id));
        entry.files.preview = digestOf(root / CatalogueLayout::preview(id));
        entry.files.music = digestOf(root / CatalogueLayout::music(id));
        return entry;
    }

    static FileDigest digestOf(const fs::path& file) {
        try {
            return FileDigestReader::digestOf(file);
        } catch (const std::runtime_error& error) {
            // Filesystem errors derive from runtime_error, so they are reworded here too and do
            // not reach the handler in run().
            throw PublishError(std::string("cannot read back what was written: ") + error.what());
        }
    }

    // The preview is cut and the report is filled through this one method, so the start printed is
    // the start used. The default depends on the length of the audio.
    static double previewStartOf(const SongFolder& song) {
        return song.metadata.previewStart.value_or(PreviewCutter::defaultStart(song.audioSeconds));
    }

    CataloguePublisher::Report report() const {
        CataloguePublisher::Report report;
        report.categories = categories_.size();
        report.defaultConfiguration = !configuration_.has_value();
        report.warnings = warnings_;
        // The same nesting as in writeCatalogue, which makes the report follow the published
        // lists.
        for (const auto& category : categories_) {
            for (const SongFolder& song : songs_) {
                if (song.metadata.category != category.id) continue;
                const MusicItem& level = song.level;
                // Two entries of the hold lists count as one hold: 6 in longBeatList and 4 in
                // doubleLongBeatList give (6 + 4) / 2 = 5.
                report.songs.push_back({song.metadata.id, song.metadata.title, category.id, opensBy(song.metadata),
                                        level.beatList.size(),
                                        (level.longBeatList.size() + level.doubleLongBeatList.size()) / 2,
                                        song.audioSeconds, previewStartOf(song), song.cover.has_value(),
                                        song.metadata.msl});
            }
        }
        return report;
    }

    // A reference, not a copy: the caller's options must outlive this object.
    const CataloguePublisher::Options& options_;
    std::vector<CategorySource> categories_;
    // Empty when the defaults are to be served.
    std::optional<std::string> configuration_;
    // In folder order while loading, by id from the end of loadSongs on.
    std::vector<SongFolder> songs_;
    std::vector<std::string> warnings_;
};

}  // namespace

CataloguePublisher::Report CataloguePublisher::publish(const Options& options) {
    // A fresh object for each call, so no songs or warnings carry over from one publication to the
    // next.
    return Publication(options).run();
}

}  // namespace beatfall
