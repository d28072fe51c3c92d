#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace beatfall {

// A whole file's bytes as text, for the small files the game reads at once (settings, charts, levels).
class TextFile {
public:
    // Nullopt when the file is missing, cannot be read or is not a regular file (a folder, a FIFO, a link that
    // leads nowhere or round in a loop); the caller decides whether that is an error. Never throws for a path.
    static std::optional<std::string> read(const std::filesystem::path& file);
};

}  // namespace beatfall
