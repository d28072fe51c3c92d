#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace beatfall {

// One input file of a catalogue as text, and where things are in it, for refusals that point at a line.
class SourceText {
public:
    // Throws PublishError naming the file when it is missing, a folder or unreadable.
    static std::string read(const std::filesystem::path& file);
    // The line (from 1) of a byte offset.
    static std::size_t lineAt(std::string_view text, std::size_t offset);
    // The line of the first occurrence of the JSON key `"key"`; empty when the text does not hold it.
    static std::optional<std::size_t> lineOfKey(std::string_view text, std::string_view key);
    // "file:line: text", or "file: text" without a line.
    static std::string located(const std::filesystem::path& file, std::optional<std::size_t> line,
                               std::string_view text);
};

}  // namespace beatfall
