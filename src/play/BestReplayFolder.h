#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "play/rules/BestReplays.h"

namespace beatfall {

// The folder where the best play of each song keeps its replay, `replays/<song id>.replay` of the data folder
// (docs/replay-file.md): the results dialog writes it over the older best's; a save's export carries them all and
// its import restores them.
class BestReplayFolder {
public:
    explicit BestReplayFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    static BestReplayFolder inDataFolder(const std::filesystem::path& dataDir) {
        return BestReplayFolder(BestReplays::folderOf(dataDir));
    }

    const std::filesystem::path& folder() const { return folder_; }
    // The replay file's bytes of every song that has one (a file not named by a song id is left out).
    std::map<std::int64_t, std::string> all() const;
    // Written to a temporary name, flushed and renamed over the older best's: a crash leaves the one or the other.
    // The reason when it could not be kept, else an empty string.
    std::string keep(std::int64_t songId, const std::string& bytes) const;
    // Keeps each replay that reads as a replay of its song, over the song's older one; one that does not (damaged,
    // cut, of another song) is refused and the song's replay on the device stays. The reasons of those refused.
    std::vector<std::string> restore(const std::map<std::int64_t, std::string>& replays) const;

private:
    std::filesystem::path folder_;
};

}  // namespace beatfall
