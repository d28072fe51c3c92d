#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace beatfall {

class PublishUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PublishOptions {
    std::filesystem::path songsDir;
    std::filesystem::path outDir;
    std::optional<std::filesystem::path> settings;  // where "levelCipherKey" is read; the build's settings otherwise
    bool help = false;
};

// beatfall-publish SONGS_DIR OUT_DIR [--settings FILE]
class PublishCommandLine {
public:
    // Throws PublishUsageError for an unknown option, a missing value or folder, or a third folder.
    static PublishOptions parse(std::span<const std::string_view> arguments);
    static std::string usage();
};

}  // namespace beatfall
