/*
 * Turns what waits in the folder into songs and then renames it out of the way, so a later listing
 * does not return it. `bringIn` copies a dropped item in under an unused name, `waiting` lists the
 * entries, and `importEntry` hands an entry's files to the `SongImporter` one by one. The outcome
 * gathered there decides where `moveAside` puts the entry. The object holds only the folder path;
 * the state lies on disk.
 */
#include "catalogue/rules/ImportFolder.h"

#include <algorithm>
#include <fstream>

#include "catalogue/rules/ImportSource.h"
#include "engine/Log.h"

namespace beatfall {
namespace {

namespace fs = std::filesystem;

// What of a song folder is imported: its charts (each brings its own audio) or, with no chart, its songs.
std::vector<fs::path> importablesIn(const fs::path& folder) {
    std::vector<fs::path> charts;
    std::vector<fs::path> songs;
    // Without the follow option the walk does not enter linked folders, and the symlink test below
    // skips linked files, which `is_regular_file` alone would accept.
    for (const auto& item : fs::recursive_directory_iterator(folder, fs::directory_options::none)) {
        if (!item.is_regular_file() || item.is_symlink()) continue;
        if (ImportSource::isChartFile(item.path())) charts.push_back(item.path());
        if (ImportSource::isSongFile(item.path())) songs.push_back(item.path());
    }
    std::vector<fs::path>& chosen = charts.empty() ? songs : charts;
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

}  // namespace

ImportFolder::ImportFolder(fs::path folder) : folder_(std::move(folder)) {}

std::vector<fs::path> ImportFolder::waiting() const {
    std::vector<fs::path> entries;
    std::error_code error;
    // With the error code, a folder that is missing or cannot be opened gives an empty list
    // instead of an exception.
    for (const auto& item : fs::directory_iterator(folder_, error)) {
        const std::string name = item.path().filename().string();
        if (name == kImportedName || name == kRefusedName || name.starts_with(".")) continue;
        if (item.is_regular_file() || item.is_directory()) entries.push_back(item.path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

fs::path ImportFolder::bringIn(const fs::path& dropped) const {
    fs::create_directories(folder_);
    const fs::path entry = freeName(folder_, dropped.filename());
    fs::copy(dropped, entry, fs::copy_options::recursive);
    return entry;
}

ImportFolder::Outcome ImportFolder::importEntry(SongImporter& importer, const fs::path& entry) const {
    Outcome outcome{entry.filename().string(), {}, {}};
    const std::vector<fs::path> files = fs::is_directory(entry) ? importablesIn(entry) : std::vector<fs::path>{entry};
    std::string reasons;
    for (const fs::path& file : files) {
        // Caught file by file, so one bad chart does not stop the others. The reason names the
        // file from the entry down, as in "Pack/hard/x.osu: ...".
        try {
            SongImporter::Outcome made = importer.importFile(file);
            outcome.songs.insert(outcome.songs.end(), made.songs.begin(), made.songs.end());
        } catch (const std::exception& error) {
            reasons += fs::relative(file, entry.parent_path()).string() + ": " + error.what() + "\n";
        }
    }
    // A folder some of whose songs went in counts as imported; the rest are named in the log.
    if (outcome.songs.empty()) {
        outcome.reason = files.empty() ? "it holds no chart and no song this game reads\n" : reasons;
    } else if (!reasons.empty()) {
        Log::warning("import of ", outcome.name, " left out: ", reasons);
    }
    // Comes after the reason is set, because `imported()` reads it to choose the destination.
    moveAside(entry, outcome);
    return outcome;
}

fs::path ImportFolder::freeName(const fs::path& folder, const fs::path& name) const {
    fs::path candidate = folder / name;
    // With "song.osu" taken the result is "song (2).osu", then "song (3).osu".
    for (int n = 2; fs::exists(candidate); ++n) {
        candidate = folder / (name.stem().string() + " (" + std::to_string(n) + ")" + name.extension().string());
    }
    return candidate;
}

void ImportFolder::moveAside(const fs::path& entry, const Outcome& outcome) const {
    const fs::path destination = folder_ / (outcome.imported() ? kImportedName : kRefusedName);
    fs::create_directories(destination);
    const fs::path moved = freeName(destination, entry.filename());
    fs::rename(entry, moved);
    if (outcome.imported()) return;
    // Built from the name after the move, so a second refused "a.osu" gets "a (2).osu.txt" beside
    // "a (2).osu".
    std::ofstream reason(moved.string() + ".txt", std::ios::trunc);
    reason << outcome.name << " was not imported:\n" << outcome.reason;
}

}  // namespace beatfall
