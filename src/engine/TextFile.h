#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace beatfall {

// A whole file's bytes as text, for the small files the game reads at once (settings, charts, levels).
class TextFile {
public:
    // Nullopt when the file is missing or cannot be read; the caller decides whether that is an error.
    static std::optional<std::string> read(const std::filesystem::path& file);
};

}  // namespace beatfall
