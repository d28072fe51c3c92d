#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "level/rules/ImportedChart.h"

namespace beatfall {

// What one file a player imports holds: its charts, each with the audio file it plays to. A ".osu" or ".sm" or
// ".ssc" names its audio beside it (it must stay in the chart's folder); an ".osz" archive is read safely
// (ZipArchive) into `workFolder`, its osu!mania difficulties taken and the others left out with the reason.
// Another kind of source (a chart made from the audio alone) adds its own branch here.
class ImportSource {
public:
    struct Chart {
        ImportedChart chart;
        std::filesystem::path audio;
    };

    // The largest chart file read, as for a level file from the content server.
    static constexpr std::uintmax_t kMaxChartBytes = 4 * 1024 * 1024;
    static constexpr std::uintmax_t kMaxAudioBytes = 512ULL * 1024 * 1024;

    // Throws ChartImportError (or ArchiveError for an archive) with the reason the file cannot be imported.
    static ImportSource open(const std::filesystem::path& file, const std::filesystem::path& workFolder);
    static bool isChartFile(const std::filesystem::path& file);

    std::vector<Chart> charts;
    // Difficulties of the file that were not taken, each with why.
    std::vector<std::string> leftOut;

private:
    static ImportSource openArchive(const std::filesystem::path& file, const std::filesystem::path& workFolder);
};

}  // namespace beatfall
