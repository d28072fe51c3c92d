#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "level/rules/ImportedChart.h"
#include "publish/SongMetadata.h"

namespace beatfall {

// A song folder's chart written for osu!mania or StepMania, published as it is: "chart.osu", "chart.sm" or
// "chart.ssc", the difficulty that song.json's "chart" names (or its only one), and the audio it names beside it.
struct CommunityChart {
    static constexpr std::array<const char*, 3> kFiles = {"chart.osu", "chart.sm", "chart.ssc"};

    std::filesystem::path file;
    ImportedChart chart;
    std::filesystem::path audio;

    // The chart file of the folder, when it has one.
    static std::optional<std::filesystem::path> fileIn(const std::filesystem::path& folder);
    // Empty when it cannot be published; `refusals` gets each reason as "file: reason".
    static std::optional<CommunityChart> read(const std::filesystem::path& file, const SongMetadata& metadata,
                                              std::vector<std::string>& refusals);
};

}  // namespace beatfall
