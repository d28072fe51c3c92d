#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "level/rules/MusicItem.h"
#include "publish/SongMetadata.h"

namespace beatfall {

// One song of the songs folder, read and checked: "song.json" (SongMetadata), the chart ("chart.txt" in the text
// form, "chart.json" in the JSON form, or another game's CommunityChart), the audio ("music.mp3", or music.ogg,
// .flac or .wav made MP3; a community chart names its own) and an optional cover ("cover.jpg").
struct SongFolder {
    static constexpr const char* kMetadata = "song.json";
    static constexpr const char* kTextChart = "chart.txt";
    static constexpr const char* kJsonChart = "chart.json";
    static constexpr const char* kAudio = "music.mp3";
    static constexpr const char* kCover = "cover.jpg";

    std::filesystem::path folder;
    SongMetadata metadata;
    // The level as it is published: the chart's lists and end, the song's id and title, its audio's address.
    MusicItem level;
    std::filesystem::path audio;
    std::optional<std::filesystem::path> cover;
    // The audio's length; 0 when it does not decode. The samples are not kept: a catalogue of hundreds of songs
    // would hold them all at once.
    double audioSeconds = 0;
    // The audio is another format than MP3 (Ogg Vorbis, FLAC, WAV): it is published made MP3.
    bool transcoded = false;
    // Everything that keeps the song from being published, each "file:line: reason".
    std::vector<std::string> refusals;
    // What is published but looks wrong, each "file:line: warning: reason".
    std::vector<std::string> warnings;
    // The most a play of the chart scores (ScoreCeiling); the song's msl when song.json gives none.
    std::int64_t scoreCeiling = 0;

    // Never throws: what is wrong is in `refusals`.
    static SongFolder load(const std::filesystem::path& folder);

    // True for a file that starts as every JPEG does.
    static bool looksLikeJpeg(const std::filesystem::path& file);
};

}  // namespace beatfall
