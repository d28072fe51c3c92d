#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace beatfall {

// An append-only file of JSON Lines, one record a line, capped in size with one rotation: when a line would take
// the file over the cap, the file becomes "<name>.1" (replacing the older one) and a fresh file starts. Each line
// goes to the operating system in one write, so a killed process leaves every line it wrote whole.
class JsonLinesJournal {
public:
    JsonLinesJournal(std::filesystem::path file, std::uint64_t maxBytes);

    // False (logged, with the reason) when the line could not be written: a full disk, a read-only folder.
    bool append(std::string_view line);

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path rotatedFile() const;

private:
    void rotateIfFull(std::uint64_t incoming);

    std::filesystem::path file_;
    std::uint64_t maxBytes_;
};

}  // namespace beatfall
