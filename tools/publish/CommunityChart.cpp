/*
 * Finds a chart of another game in a song folder, picks the difficulty to publish and locates its
 * audio. Each problem becomes a refusal and an empty result, not an exception, so the caller can
 * go on checking the rest of the song.
 */
#include "publish/CommunityChart.h"

#include "level/rules/ChartFormats.h"
#include "level/rules/ChartImportError.h"
#include "publish/PublishError.h"
#include "publish/SourceText.h"

namespace beatfall {
namespace {

std::string namesOf(const std::vector<ImportedChart>& charts) {
    std::string names;
    for (const ImportedChart& chart : charts) names += (names.empty() ? "\"" : ", \"") + chart.chartName + "\"";
    return names;
}

}  // namespace

std::optional<std::filesystem::path> CommunityChart::fileIn(const std::filesystem::path& folder) {
    // The order of kFiles decides when a folder holds several of them: the first found is used.
    for (const char* name : kFiles) {
        if (std::filesystem::exists(folder / name)) return folder / name;
    }
    return std::nullopt;
}

std::optional<CommunityChart> CommunityChart::read(const std::filesystem::path& file, const SongMetadata& metadata,
                                                   std::vector<std::string>& refusals) {
    std::vector<ImportedChart> charts;
    try {
        charts = ChartFormats::read(SourceText::read(file), file.filename().string());
    } catch (const ChartImportError& error) {
        refusals.push_back(SourceText::located(file, {}, error.what()));
        return std::nullopt;
    } catch (const PublishError& error) {
        refusals.emplace_back(error.what());
        return std::nullopt;
    }
    // A lone chart is taken without being named. Once song.json names one, even a lone chart has
    // to match that name.
    const ImportedChart* picked = charts.size() == 1 && !metadata.chart ? &charts.front() : nullptr;
    for (const ImportedChart& chart : charts) {
        if (metadata.chart && chart.chartName == *metadata.chart) picked = &chart;
    }
    if (picked == nullptr) {
        refusals.push_back(SourceText::located(
            file, {},
            metadata.chart
                ? "has no chart \"" + *metadata.chart + "\" (song.json's \"chart\"); it has " + namesOf(charts)
                : "holds the charts " + namesOf(charts) + ": name one as \"chart\" in song.json"));
        return std::nullopt;
    }
    const std::filesystem::path audio = file.parent_path() / picked->audioFile;
    // The audio must lie in the chart's folder or below it: a path with a root differs from its
    // relative part, and ".." is refused anywhere in the name.
    const bool inFolder = std::filesystem::path(picked->audioFile).relative_path() == picked->audioFile &&
                          picked->audioFile.find("..") == std::string::npos;
    if (!inFolder || !std::filesystem::is_regular_file(audio)) {
        refusals.push_back(SourceText::located(file, {}, "its audio \"" + picked->audioFile + "\" is not beside it"));
        return std::nullopt;
    }
    // Copied out of `charts`, which ends with this method.
    return CommunityChart{file, *picked, audio};
}

}  // namespace beatfall
