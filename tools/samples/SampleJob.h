#pragma once

#include <cstdint>
#include <filesystem>

namespace beatfall {

// Writes the songs folder of the sample catalogue, one piece at a time so the build makes them side by side:
// a song's folder (its MP3 played on the soundfont, its chart, its song.json and its cover), or the categories
// file with the category covers. Every file goes through a temporary name.
class SampleJob {
public:
    struct Result {
        double seconds = 0;  // the song's length
        std::size_t beats = 0;
        std::size_t holds = 0;
    };

    // Writes songsDir/song_<id>/. Throws SynthError (unknown song, soundfont, output) or Mp3EncodeError.
    static Result writeSong(std::int32_t id, const std::filesystem::path& soundfont,
                            const std::filesystem::path& fontsDir, const std::filesystem::path& songsDir);
    // Writes songsDir/categories.json and songsDir/_covers/<id>.jpg.
    static void writeCategories(const std::filesystem::path& fontsDir, const std::filesystem::path& songsDir);

    static std::filesystem::path folderOf(const std::filesystem::path& songsDir, std::int32_t id);
};

}  // namespace beatfall
