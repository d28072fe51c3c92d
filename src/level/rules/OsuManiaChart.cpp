/*
 * Reads an osu!mania beatmap into an ImportedChart in two passes. The first sorts the lines by
 * section, keeping key and value pairs for the header sections and raw lines for timing points and
 * hit objects. The second checks mode and key count, fills in the song details and converts each
 * hit object to a note. The key count has to be checked before any note is converted, since the
 * columns are worked out from it. A chart that fails a check is refused with ChartImportError.
 */
#include "level/rules/OsuManiaChart.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "level/rules/ChartImportError.h"
#include "level/rules/ChartText.h"

namespace beatfall {
namespace {

// Bit 0 of an object's type is a plain note, bit 7 a mania held note.
constexpr int kNoteBit = 1;
// The type is a set of bits, so each is tested with a mask: type 5 still counts as a plain note
// because bit 0 is set.
constexpr int kHeldNoteBit = 128;

// The timing point and hit object lines are views into the chart's text, which must outlive this
// struct. The transparent comparator lets valueOr look keys up by string_view without building a
// string.
struct Sections {
    std::map<std::string, std::string, std::less<>> general, metadata, difficulty;
    std::vector<std::string_view> timingPoints, hitObjects;
};

std::string_view modeName(int mode) {
    switch (mode) {
        case 0: return "osu!standard";
        case 1: return "osu!taiko";
        case 2: return "osu!catch";
        default: return "another game";
    }
}

// Lines before the first section header match no section and are dropped; a key given twice in a
// section keeps its last value.
Sections sectionsOf(std::string_view text) {
    Sections sections;
    std::string_view section;
    for (std::string_view line : ChartText::lines(text)) {
        line = ChartText::trimmed(line);
        if (line.empty() || line.starts_with("//")) continue;
        if (line.starts_with('[') && line.ends_with(']')) {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        if (section == "TimingPoints") sections.timingPoints.push_back(line);
        if (section == "HitObjects") sections.hitObjects.push_back(line);
        // Splitting at the first colon keeps later ones in the value: "Title:A: B" gives "A: B".
        // Hit objects may contain colons too, but their section has no pair map, so nothing is
        // stored.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        auto* pairs = section == "General"      ? &sections.general
                      : section == "Metadata"   ? &sections.metadata
                      : section == "Difficulty" ? &sections.difficulty
                                                : nullptr;
        if (pairs != nullptr) {
            (*pairs)[std::string(ChartText::trimmed(line.substr(0, colon)))] =
                std::string(ChartText::trimmed(line.substr(colon + 1)));
        }
    }
    return sections;
}

// A key present with an empty value counts as missing, so an empty TitleUnicode falls back to
// Title.
std::string valueOr(const std::map<std::string, std::string, std::less<>>& pairs, std::string_view key,
                    std::string fallback = {}) {
    const auto found = pairs.find(key);
    return found == pairs.end() || found->second.empty() ? fallback : found->second;
}

// The first uninherited timing point's beat length: the tempo the chart starts in.
double firstBeatMs(const std::vector<std::string_view>& timingPoints) {
    // Goes in file order and skips points whose beat length is not positive. A line with fewer
    // than seven fields, or an unreadable seventh, counts as uninherited. The result is 0 when no
    // point qualifies.
    for (std::string_view point : timingPoints) {
        const auto fields = ChartText::split(point, ',');
        if (fields.size() < 2) continue;
        const bool uninherited = fields.size() < 7 || ChartText::integer(fields[6]).value_or(1) == 1;
        const double beat = ChartText::number(fields[1]).value_or(0);
        if (uninherited && beat > 0) return beat;
    }
    return 0;
}

// Needs keys of at least 1, or the clamp's upper bound would fall below its lower one. `index`
// counts from 0, while messages count from 1.
ImportedChart::Note noteOf(std::string_view object, int keys, std::size_t index) {
    const auto fields = ChartText::split(object, ',');
    const auto fail = [&](std::string_view what) {
        return ChartImportError("hit object " + std::to_string(index + 1) + " (\"" + std::string(object) + "\") " +
                                std::string(what));
    };
    if (fields.size() < 5) throw fail("has fewer than five fields");
    const std::optional<double> x = ChartText::number(fields[0]);
    const std::optional<double> time = ChartText::number(fields[2]);
    const std::optional<int> type = ChartText::integer(fields[3]);
    if (!x || !time || !type) throw fail("has a position, time or type that is not a number");
    ImportedChart::Note note;
    note.startMs = ChartText::milliseconds(*time / 1000.0);
    // With 4 keys, x = 192 gives 192 * 4 / 512 = 1.5, so column 1; x = 512 gives 4, which the
    // clamp brings back to column 3.
    note.column = std::clamp(static_cast<int>(std::floor(*x * keys / OsuManiaChart::kFieldWidth)), 0, keys - 1);
    // Tested before the plain note bit, so an object with both bits set is read as held. Its end
    // time is the part of the sixth field before the first colon: "1500:0:0:0:0:" ends at 1500 ms.
    if ((*type & kHeldNoteBit) != 0) {
        const std::optional<double> end =
            fields.size() > 5 ? ChartText::number(ChartText::split(fields[5], ':').front()) : std::nullopt;
        if (!end) throw fail("is a held note without an end time");
        note.endMs = ChartText::milliseconds(*end / 1000.0);
    } else if ((*type & kNoteBit) == 0) {
        throw fail("is neither a note nor a held note (a slider or spinner has no place in a mania chart)");
    }
    return note;
}

}  // namespace

ImportedChart OsuManiaChart::read(std::string_view text) {
    text = ChartText::withoutByteOrderMark(text);
    if (!ChartText::trimmed(text).starts_with("osu file format v")) {
        throw ChartImportError("not an osu! beatmap: it does not start with \"osu file format v\"");
    }
    const Sections sections = sectionsOf(text);
    // A missing Mode counts as 0 and is refused as osu!standard; one that is not an integer
    // becomes -1 and is reported as another game.
    const int mode = ChartText::integer(valueOr(sections.general, "Mode", "0")).value_or(-1);
    if (mode != kManiaMode) {
        throw ChartImportError("a chart for " + std::string(modeName(mode)) + " (mode " +
                               valueOr(sections.general, "Mode", "0") +
                               "): only osu!mania charts (mode 3) have keys to play");
    }
    const int keys = ChartText::integer(valueOr(sections.difficulty, "CircleSize")).value_or(0);
    if (keys < 1 || keys > 18) {
        throw ChartImportError("the key count (CircleSize \"" + valueOr(sections.difficulty, "CircleSize") +
                               "\") is not a whole number from 1 to 18");
    }
    ImportedChart chart;
    chart.title = valueOr(sections.metadata, "TitleUnicode", valueOr(sections.metadata, "Title"));
    chart.artist = valueOr(sections.metadata, "ArtistUnicode", valueOr(sections.metadata, "Artist"));
    chart.chartName = valueOr(sections.metadata, "Version");
    chart.audioFile = valueOr(sections.general, "AudioFilename");
    if (chart.audioFile.empty()) throw ChartImportError("the beatmap names no audio file (AudioFilename)");
    chart.beatMs = firstBeatMs(sections.timingPoints);
    // A missing, unreadable or negative preview time leaves previewMs as the chart was created
    // with; 0 is a valid time.
    const int preview = ChartText::integer(valueOr(sections.general, "PreviewTime", "-1")).value_or(-1);
    if (preview >= 0) chart.previewMs = preview;
    for (std::size_t i = 0; i < sections.hitObjects.size(); ++i) {
        chart.notes.push_back(noteOf(sections.hitObjects[i], keys, i));
    }
    // Stable, so notes that start together, as in a chord, keep the order they have in the file.
    std::stable_sort(chart.notes.begin(), chart.notes.end(),
                     [](const ImportedChart::Note& a, const ImportedChart::Note& b) { return a.startMs < b.startMs; });
    if (chart.notes.empty()) throw ChartImportError("the beatmap has no hit objects");
    return chart;
}

}  // namespace beatfall
