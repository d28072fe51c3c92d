#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "level/rules/ImportedChart.h"

namespace beatfall {

// What one file a player imports holds: its charts, each with the audio file it plays to. A ".osu" or ".sm" or
// ".ssc" names its audio beside it (it must stay in the chart's folder); an ".osz" archive is read safely
// (ZipArchive) into `workFolder`, its osu!mania difficulties taken and the others left out with the reason.
// A song alone (.mp3, .ogg, .wav, .flac) is charted from its sound (AudioCharter).
class ImportSource {
public:
    struct Chart {
        ImportedChart chart;
        std::filesystem::path audio;
        bool chartedFromAudio = false;
    };

    // The largest chart file read, as for a level file from the content server.
    static constexpr std::uintmax_t kMaxChartBytes = 4 * 1024 * 1024;
    static constexpr std::uintmax_t kMaxAudioBytes = 512ULL * 1024 * 1024;

    // Throws ChartImportError (or ArchiveError for an archive) with the reason the file cannot be imported.
    static ImportSource open(const std::filesystem::path& file, const std::filesystem::path& workFolder);
    static bool isChartFile(const std::filesystem::path& file);
    static bool isSongFile(const std::filesystem::path& file);

    std::vector<Chart> charts;
    // Difficulties of the file that were not taken, each with why.
    std::vector<std::string> leftOut;

private:
    static ImportSource chartFromSound(const std::filesystem::path& file);
    static ImportSource openArchive(const std::filesystem::path& file, const std::filesystem::path& workFolder);
};

}  // namespace beatfall
