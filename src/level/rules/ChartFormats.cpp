/*
 * Chooses a chart reader by the file name's extension alone, without looking at the text. The
 * check and the reading both go through extensionOf, so a new format must be added to each of
 * them.
 */
#include "level/rules/ChartFormats.h"

#include <algorithm>

#include "level/rules/ChartImportError.h"
#include "level/rules/OsuManiaChart.h"
#include "level/rules/StepManiaChart.h"

namespace beatfall {

std::string ChartFormats::extensionOf(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    const std::size_t slash = fileName.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "songs.v2/chart" has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    std::string extension(fileName.substr(dot));
    // Only A to Z are shifted, so the result does not depend on the locale.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return extension;
}

bool ChartFormats::isChartFile(std::string_view fileName) {
    const std::string extension = extensionOf(fileName);
    return extension == ".osu" || extension == ".sm" || extension == ".ssc";
}

std::vector<ImportedChart> ChartFormats::read(std::string_view text, std::string_view fileName) {
    const std::string extension = extensionOf(fileName);
    // The single chart is wrapped in a list of one.
    if (extension == ".osu") return {OsuManiaChart::read(text)};
    if (extension == ".sm") return StepManiaChart::read(text, StepManiaChart::Dialect::Sm);
    if (extension == ".ssc") return StepManiaChart::read(text, StepManiaChart::Dialect::Ssc);
    throw ChartImportError("not a chart this game reads: .osu (osu!mania), .sm or .ssc (StepMania)");
}

}  // namespace beatfall
