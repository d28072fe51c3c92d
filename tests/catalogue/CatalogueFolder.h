#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace beatfall::testing {

// A small catalogue folder in exactly the content server's paths, as the publishing tool writes it: the category
// list, one category's song list, the configuration, and for songs 5 and 6 an enciphered level file, a preview
// and the full audio (real MP3s of the build: the tutorial's song and preview). Every address in it is relative,
// so the same folder serves over file://, cpp-httplib and nginx alike. The native module's key must be installed.
class CatalogueFolder {
public:
    static constexpr std::int32_t kFreeSong = 5;
    static constexpr std::int32_t kCoinSong = 6;
    static constexpr const char* kCategoryId = "pop";

    CatalogueFolder();

    const std::filesystem::path& root() const { return folder_.path(); }
    std::string fileUrl() const { return "file://" + root().string(); }
    std::filesystem::path operator/(const std::filesystem::path& child) const { return root() / child; }

    static std::string songListPath() { return "api/e/pop.css"; }
    static std::string levelPath(std::int32_t id) { return "api/e/levels/" + std::to_string(id) + ".txt"; }
    static std::string audioPath(std::int32_t id) { return "musics/" + std::to_string(id) + ".mp3"; }
    static std::string previewPath(std::int32_t id) { return "previews/" + std::to_string(id) + ".mp3"; }
    // The enciphered level file of a song.
    static std::string levelFileOf(std::int32_t id);

    // Writes the song list again with each song's files (level, preview, audio) as the folder holds them now: their
    // sizes and SHA-256s, as the publishing tool lists them.
    void listFileDigests() const;

    void write(const std::filesystem::path& relative, const std::string& bytes) const;
    std::string read(const std::filesystem::path& relative) const;

private:
    TempDir folder_;
};

}  // namespace beatfall::testing
