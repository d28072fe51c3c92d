/*
 * Reads one chart file or archive into charts paired with audio paths that exist on disk. `open`
 * picks the way by extension: a plain chart is parsed from its text and its audio looked up beside
 * it, while an archive has its .osu entries parsed in memory and only the audio they need written
 * out. Archive audio lives in `workFolder`, so that folder must outlast the use of the returned
 * paths. A plain chart file succeeds or fails as a whole; an archive can lose single difficulties
 * to `leftOut`.
 */
#include "catalogue/rules/ImportSource.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/storage/ZipArchive.h"
#include "level/rules/ChartFormats.h"
#include "level/rules/ChartImportError.h"
#include "level/rules/OsuManiaChart.h"

namespace beatfall {
namespace {

std::string extensionOf(const std::filesystem::path& file) { return ChartFormats::extensionOf(file.string()); }

std::string textOf(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) throw ChartImportError("cannot read " + file.filename().string() + ": " + error.message());
    // Checked before anything is read, so an oversized file never reaches memory. Exactly 4194304
    // bytes still passes.
    if (size > ImportSource::kMaxChartBytes) {
        throw ChartImportError(file.filename().string() + " is larger than a chart can be (4 MiB)");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ChartImportError("cannot read " + file.filename().string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The chart names its audio; a name that leads out of the chart's folder is not followed.
std::filesystem::path audioBeside(const std::filesystem::path& chartFile, const std::string& name) {
    const std::filesystem::path relative(name);
    // Compared part by part: "../a.mp3" and "x/../a.mp3" are refused, while "sound/a.mp3" and
    // "a..b.mp3" pass.
    const bool leaves = relative.is_absolute() ||
                        std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; });
    if (name.empty() || leaves) {
        throw ChartImportError("the chart's audio \"" + name + "\" is not a file beside the chart");
    }
    const std::filesystem::path audio = chartFile.parent_path() / relative;
    if (!std::filesystem::is_regular_file(audio)) {
        throw ChartImportError("the chart's audio \"" + name + "\" is not beside " + chartFile.filename().string());
    }
    return audio;
}

}  // namespace

bool ImportSource::isChartFile(const std::filesystem::path& file) {
    return extensionOf(file) == ".osz" || ChartFormats::isChartFile(file.string());
}

ImportSource ImportSource::open(const std::filesystem::path& file, const std::filesystem::path& workFolder) {
    if (!std::filesystem::is_regular_file(file)) throw ChartImportError("no such file");
    if (extensionOf(file) == ".osz") return openArchive(file, workFolder);
    // Told by its name before its text is read: a file of another kind is refused as such, whatever its size.
    if (!ChartFormats::isChartFile(file.string())) {
        throw ChartImportError("not a chart this game reads: .osu, .osz (osu!mania), .sm or .ssc (StepMania)");
    }
    ImportSource source;
    for (ImportedChart& chart : ChartFormats::read(textOf(file), file.string())) {
        // Must run before the chart is moved from on the next line, since it reads
        // `chart.audioFile`. If it throws, the charts already gathered from this file are dropped
        // too.
        const std::filesystem::path audio = audioBeside(file, chart.audioFile);
        source.charts.push_back({std::move(chart), audio});
    }
    return source;
}

ImportSource ImportSource::openArchive(const std::filesystem::path& file, const std::filesystem::path& workFolder) {
    const ZipArchive archive(file);
    ImportSource source;
    std::vector<std::string> extracted;
    for (const std::string& name : archive.names()) {
        if (extensionOf(name) != ".osu") continue;
        ImportedChart chart;
        // Only a `ChartImportError` leaves out a single difficulty; any other exception ends the
        // import of the whole archive.
        try {
            chart = OsuManiaChart::read(archive.read(name, kMaxChartBytes));
        } catch (const ChartImportError& error) {
            source.leftOut.push_back(name + ": " + error.what());
            continue;
        }
        // From here on the name `find` returned is used, not the chart's spelling, so charts that
        // resolve to one entry share one extracted file.
        const std::optional<std::string> audioName = archive.find(chart.audioFile);
        if (!audioName) {
            source.leftOut.push_back(name + ": its audio \"" + chart.audioFile + "\" is not in the archive");
            continue;
        }
        // Each audio file once, under a name of our own: the archive's names never choose a path here.
        const auto at = std::find(extracted.begin(), extracted.end(), *audioName);
        // The position in `extracted` is the number: a first audio gets "audio-0.mp3", a different
        // one "audio-1.ogg", and a later chart using the first gets "audio-0.mp3" again. For a new
        // name `at` is the end, which gives the next free number.
        const std::filesystem::path audio =
            workFolder / ("audio-" + std::to_string(at - extracted.begin()) + extensionOf(*audioName));
        if (at == extracted.end()) {
            archive.extract(*audioName, audio, kMaxAudioBytes);
            // Recorded only after the extraction succeeded, and after the last use of `at`, which
            // growing the vector may invalidate.
            extracted.push_back(*audioName);
        }
        source.charts.push_back({std::move(chart), audio});
    }
    if (source.charts.empty()) {
        std::string reasons;
        for (const std::string& reason : source.leftOut) reasons += "; " + reason;
        // Entries without the .osu extension are skipped without a reason, so an empty `reasons`
        // means there was no .osu entry at all.
        throw ChartImportError("the archive holds no osu!mania chart" +
                               (reasons.empty() ? std::string(" (no .osu file)") : reasons));
    }
    return source;
}

}  // namespace beatfall
