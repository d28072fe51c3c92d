#pragma once

#include <cstdint>
#include <filesystem>

namespace beatfall {

// Where each song's best play keeps its replay: `<data>/replays/<song id>.replay`.
class BestReplays {
public:
    static constexpr const char* kFolderName = "replays";
    static constexpr const char* kExtension = ".replay";

    static std::filesystem::path folderOf(const std::filesystem::path& dataDir) { return dataDir / kFolderName; }
    static std::filesystem::path fileOf(const std::filesystem::path& dataDir, std::int64_t songId) {
        return fileIn(folderOf(dataDir), songId);
    }
    // The song's replay file in a folder of best replays.
    static std::filesystem::path fileIn(const std::filesystem::path& folder, std::int64_t songId) {
        return folder / (std::to_string(songId) + kExtension);
    }
    static bool isKept(const std::filesystem::path& dataDir, std::int64_t songId) {
        std::error_code error;
        return std::filesystem::is_regular_file(fileOf(dataDir, songId), error);
    }
};

}  // namespace beatfall
