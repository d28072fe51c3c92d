#pragma once

#include <cstdint>
#include <filesystem>

namespace beatfall {

// Where each song's best play keeps its replay: `<data>/replays/<song id>.replay`.
class BestReplays {
public:
    static std::filesystem::path folderOf(const std::filesystem::path& dataDir) { return dataDir / "replays"; }
    static std::filesystem::path fileOf(const std::filesystem::path& dataDir, std::int64_t songId) {
        return folderOf(dataDir) / (std::to_string(songId) + ".replay");
    }
    static bool isKept(const std::filesystem::path& dataDir, std::int64_t songId) {
        std::error_code error;
        return std::filesystem::is_regular_file(fileOf(dataDir, songId), error);
    }
};

}  // namespace beatfall
