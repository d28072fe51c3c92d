/*
 * Stores each song's best replay as one file named by the song id and reads the whole set back as
 * a map. A write goes to a temporary file, which is flushed and then renamed onto the final name.
 * Restoring parses each entry and checks its song before passing it to that same write. Failed
 * writes and refused entries come back as reasons in text.
 */
#include "play/BestReplayFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <span>
#include <system_error>

#include "engine/RegularFile.h"
#include "engine/TextFile.h"
#include "play/rules/ReplayFile.h"
#include "play/rules/ReplayRefusal.h"

namespace beatfall {
namespace {

bool writeAll(int descriptor, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // One write may take only part of the bytes: if 4 of 10 went out, the next call offers the
        // 6 from offset 4.
        const ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        // A signal interrupted the call before any byte was written, so the same write is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// The song id a replay file is named by; 0 for any other file.
std::int64_t songIdOf(const std::filesystem::path& file) {
    // A leftover temporary such as 12.replay.tmp has the extension .tmp and is passed over here.
    if (file.extension() != BestReplays::kExtension) return 0;
    const std::string stem = file.stem().string();
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), id);
    // The whole stem must be a positive number: "12" gives 12, while "12a" stops at the letter and
    // gives 0.
    return error == std::errc() && end == stem.data() + stem.size() && id > 0 ? id : 0;
}

}  // namespace

std::map<std::int64_t, std::string> BestReplayFolder::all() const {
    std::map<std::int64_t, std::string> replays;
    std::error_code error;
    // With an error code passed in, a folder that cannot be opened gives an empty range, so the
    // map comes back empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::int64_t id = songIdOf(entry.path());
        if (id == 0 || !entry.is_regular_file(error)) continue;
        if (std::optional<std::string> bytes = TextFile::read(entry.path())) replays[id] = std::move(*bytes);
    }
    return replays;
}

std::string BestReplayFolder::keep(std::int64_t songId, const std::string& bytes) const {
    const std::filesystem::path file = BestReplays::fileIn(folder_, songId);
    std::filesystem::path temporary = file;
    // The temporary sits beside the final file, so the rename stays within one folder.
    temporary += ".tmp";
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    std::string why = error ? error.message() : std::string();
    bool ok = !error;
    if (ok) {
        const RegularFile out = RegularFile::open(temporary, O_WRONLY | O_CREAT | O_TRUNC);
        // The flush has to come before the rename, or a crash could leave the new name without all
        // its bytes.
        ok = out.isOpen() && writeAll(out.descriptor(), bytes) && ::fsync(out.descriptor()) == 0;
        if (!ok) why = out.isOpen() ? std::strerror(errno) : out.error();
    }
    if (ok) {
        std::filesystem::rename(temporary, file, error);
        ok = !error;
        if (!ok) why = error.message();
    }
    // Removes a partly written temporary. The reason is already in `why`, because this call
    // overwrites `error`.
    if (!ok) std::filesystem::remove(temporary, error);
    return ok ? std::string() : file.string() + ": " + why;
}

std::vector<std::string> BestReplayFolder::restore(const std::map<std::int64_t, std::string>& replays) const {
    std::vector<std::string> refused;
    for (const auto& [songId, bytes] : replays) {
        const std::string song = "the replay of song " + std::to_string(songId);
        try {
            const std::span data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            // Checked before keep, which writes whatever bytes it is given over the older replay.
            if (ReplayFile::read(data).levelId != songId) {
                refused.push_back(song + " is a replay of another song");
                continue;
            }
        } catch (const ReplayRefusal& refusal) {
            refused.push_back(song + " does not read: " + refusal.what());
            continue;
        }
        if (std::string why = keep(songId, bytes); !why.empty()) refused.push_back(song + " was not kept in " + why);
    }
    return refused;
}

}  // namespace beatfall
