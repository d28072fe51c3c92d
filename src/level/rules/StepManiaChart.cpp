/*
 * Turns the text into a flat list of tags in file order, takes those ahead of the first chart as
 * the song's, and groups the rest into charts by dialect. Each chart for one player then gets a
 * clock, from its own tags or the song's, and its rows of notes are timed by it. Text that cannot
 * be understood throws and ends the whole import, while a chart for two players or one without
 * notes is only logged and passed over. Tag names are upper-cased as they are read, so every
 * lookup here uses capitals.
 */
#include "level/rules/StepManiaChart.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "level/rules/ChartImportError.h"
#include "level/rules/ChartText.h"
#include "level/rules/StepManiaTiming.h"

namespace beatfall {
namespace {

using Tags = std::map<std::string, std::string, std::less<>>;

// One "#NAME:value;" of the file, in file order.
struct Tag {
    std::string name;
    std::string value;
};

std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
    return result;
}

// Comments go before any tag is looked for, so a '#', ':' or ';' inside one cannot start, name or
// end a tag.
std::string withoutComments(std::string_view text) {
    std::string result;
    for (std::string_view line : ChartText::lines(text)) {
        const std::size_t comment = line.find("//");
        // Without a comment the position is npos, and substr then keeps the whole line.
        result.append(line.substr(0, comment));
        // The line break has to survive: tagsOf finds a forgotten ';' by the break before a '#',
        // and notesOf tells rows apart by their lines.
        result.push_back('\n');
    }
    return result;
}

// A value ends at ';', or (files that forgot one) where a line starts with the next '#'.
std::vector<Tag> tagsOf(std::string_view text) {
    const std::string plain = withoutComments(ChartText::withoutByteOrderMark(text));
    std::vector<Tag> tags;
    std::size_t at = plain.find('#');
    while (at != std::string::npos) {
        // Only the first colon ends the name. Later ones stay in the value, where smCharts splits
        // a #NOTES value on them.
        const std::size_t colon = plain.find(':', at);
        if (colon == std::string::npos) break;
        std::size_t end = plain.find(';', colon);
        const std::size_t nextTag = plain.find("\n#", colon);
        // The nearer end wins: in "#TITLE:A", a new line and "#ARTIST:B;", the break before
        // #ARTIST comes ahead of the ';', so the title is "A". A '#' in the middle of a line stays
        // part of the value.
        if (nextTag != std::string::npos && (end == std::string::npos || nextTag < end)) end = nextTag;
        if (end == std::string::npos) end = plain.size();
        tags.push_back({upper(ChartText::trimmed(std::string_view(plain).substr(at + 1, colon - at - 1))),
                        std::string(ChartText::trimmed(std::string_view(plain).substr(colon + 1, end - colon - 1)))});
        at = plain.find('#', end);
    }
    return tags;
}

// Reads "0=120,32=140" as {0, 120} and {32, 140}. Blank pairs, such as one after a trailing comma,
// are passed over, but a pair with a side missing or unreadable throws. The pairs keep the order
// of the file; StepManiaTiming sorts those whose order matters to it.
std::vector<StepManiaTiming::Change> changesOf(std::string_view value, std::string_view name) {
    std::vector<StepManiaTiming::Change> changes;
    for (std::string_view pair : ChartText::split(value, ',')) {
        if (ChartText::trimmed(pair).empty()) continue;
        const auto sides = ChartText::split(pair, '=');
        const std::optional<double> beat = ChartText::number(sides[0]);
        const std::optional<double> amount = sides.size() >= 2 ? ChartText::number(sides[1]) : std::nullopt;
        if (!beat || !amount) {
            throw ChartImportError("#" + std::string(name) + " holds \"" + std::string(ChartText::trimmed(pair)) +
                                   "\", not a beat=value pair");
        }
        changes.push_back({*beat, *amount});
    }
    return changes;
}

// The pointer leads into the map, so it holds only as long as the map does and the entry stays.
const std::string* find(const Tags& tags, std::string_view name) {
    const auto found = tags.find(name);
    return found == tags.end() ? nullptr : &found->second;
}

// An absent tag and an empty one read the same here; a caller that must tell them apart uses find.
std::string textOf(const Tags& tags, std::string_view name) {
    const std::string* value = find(tags, name);
    return value == nullptr ? std::string() : *value;
}

// An ".ssc" chart with a tempo of its own keeps a whole clock of its own (split timing); others keep the song's.
StepManiaTiming timingOf(const Tags& song, const Tags& chart) {
    // The presence of #BPMS alone decides, and the choice covers every section: a chart with its
    // own tempo but no #STOPS has no stops, even if the song has some. Charts from smCharts carry
    // no tags, so they end up on the song's clock.
    const Tags& clock = find(chart, "BPMS") != nullptr ? chart : song;
    const auto pick = [&](std::string_view name) { return textOf(clock, name); };
    StepManiaTiming::Sections sections;
    const std::string offset = pick("OFFSET");
    if (!offset.empty()) {
        const std::optional<double> seconds = ChartText::number(offset);
        if (!seconds) throw ChartImportError("#OFFSET \"" + offset + "\" is not a number of seconds");
        sections.offsetSeconds = *seconds;
    }
    sections.bpms = changesOf(pick("BPMS"), "BPMS");
    // "FREEZES" is what the oldest files call stops.
    sections.stops = changesOf(pick("STOPS").empty() ? pick("FREEZES") : pick("STOPS"), "STOPS");
    sections.delays = changesOf(pick("DELAYS"), "DELAYS");
    sections.warps = changesOf(pick("WARPS"), "WARPS");
    sections.fakes = changesOf(pick("FAKES"), "FAKES");
    return StepManiaTiming(std::move(sections));
}

// The common form both dialects are brought to, so that naming and note reading need not know
// which one was read. The notes are still raw text here, with measures parted by commas.
struct ChartHead {
    std::string stepsType, description, difficulty, notes;
};

// Told by exclusion: "dance-double" passes, since one player uses both pads, and so does an empty
// type.
bool isForOnePlayer(std::string_view stepsType) {
    const std::string type = upper(stepsType);
    return type.find("COUPLE") == std::string::npos && type.find("ROUTINE") == std::string::npos;
}

// "Hard" in a "dance-single" chart stays "Hard", while in "dance-double" it becomes "dance-double
// Hard", which keeps the two apart in a song that has both. An edit goes by its description when
// it has one.
std::string nameOf(const ChartHead& head) {
    std::string difficulty = head.difficulty.empty() ? std::string("Edit") : head.difficulty;
    if (upper(difficulty) == "EDIT" && !head.description.empty()) difficulty = head.description;
    const std::string type = upper(head.stepsType);
    const bool onePad = type.ends_with("-SINGLE") || type.empty();
    return onePad ? difficulty : std::string(ChartText::trimmed(head.stepsType)) + " " + difficulty;
}

// Rows of a measure are spread evenly over its four beats.
std::vector<ImportedChart::Note> notesOf(const std::string& data, const StepManiaTiming& timing) {
    std::vector<ImportedChart::Note> notes;
    std::map<int, std::size_t> openHolds;  // column -> the held note's index in `notes`
    const auto measures = ChartText::split(data, ',');
    for (std::size_t measure = 0; measure < measures.size(); ++measure) {
        std::vector<std::string_view> rows;
        for (std::string_view line : ChartText::lines(measures[measure])) {
            line = ChartText::trimmed(line);
            if (!line.empty()) rows.push_back(line);
        }
        for (std::size_t row = 0; row < rows.size(); ++row) {
            // Row 4 of 16 in the third measure (index 2) is beat 4 * (2 + 4 / 16) = 9. A measure
            // without rows still counts in the index, so those after it keep their beats, and the
            // division is never reached with zero rows.
            const double beat = 4.0 * (static_cast<double>(measure) + static_cast<double>(row) / rows.size());
            const std::int32_t ms = ChartText::milliseconds(timing.secondsAt(beat));
            const bool skipped = timing.isSkipped(beat);
            for (std::size_t column = 0; column < rows[row].size(); ++column) {
                const char step = rows[row][column];
                const int lane = static_cast<int>(column);
                // Tails are handled before the skip test, so a hold that began on a played beat
                // still gets its end when the tail lies in a warp or fake section. A tail with no
                // open head, perhaps because the head itself was skipped, is ignored.
                if (step == '3') {
                    const auto open = openHolds.find(lane);
                    if (open == openHolds.end()) continue;
                    notes[open->second].endMs = ms;
                    openHolds.erase(open);
                    continue;
                }
                if (skipped || (step != '1' && step != '2' && step != '4')) continue;
                openHolds.erase(lane);  // a head that never ended plays as the tap it began with
                notes.push_back({ms, std::nullopt, lane});
                // An index and not a pointer, because push_back may move the notes. The end time
                // is filled in when the tail turns up.
                if (step != '1') openHolds[lane] = notes.size() - 1;
            }
        }
    }
    // Has to come after the last hold is closed, since sorting would make the indexes in openHolds
    // point to other notes. Being stable, it leaves notes of the same time in the order they were
    // read, so a row stays in column order.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const ImportedChart::Note& a, const ImportedChart::Note& b) { return a.startMs < b.startMs; });
    return notes;
}

ImportedChart chartOf(const Tags& song, const Tags& chartTags, const ChartHead& head) {
    const StepManiaTiming timing = timingOf(song, chartTags);
    ImportedChart chart;
    chart.title = textOf(song, "TITLE");
    const std::string subtitle = textOf(song, "SUBTITLE");
    if (!subtitle.empty()) chart.title += " " + subtitle;
    chart.artist = textOf(song, "ARTIST");
    chart.chartName = nameOf(head);
    chart.audioFile = textOf(song, "MUSIC");
    chart.notes = notesOf(head.notes, timing);
    // At 120 beats a minute this gives 1000 * 60 / 120 = 500 ms.
    if (!chart.notes.empty()) {
        // The song's first tempo: the count-in keeps it.
        chart.beatMs = 1000.0 * timing.secondsPerBeatAt(0);
    }
    // The preview is optional: an unreadable or negative start leaves previewMs unset by this
    // function and does not fail the import.
    const std::optional<double> preview = ChartText::number(textOf(song, "SAMPLESTART"));
    if (preview && *preview >= 0) chart.previewMs = ChartText::milliseconds(*preview);
    return chart;
}

// Stopping at the first chart keeps the tags of an ".ssc" chart, its #BPMS above all, from
// overwriting the song's. Among the song's own tags a repeated name keeps its last value.
Tags songTagsOf(const std::vector<Tag>& tags) {
    Tags song;
    for (const Tag& tag : tags) {
        if (tag.name == "NOTEDATA" || tag.name == "NOTES") break;
        song[tag.name] = tag.value;
    }
    return song;
}

std::vector<std::pair<Tags, ChartHead>> smCharts(const std::vector<Tag>& tags) {
    std::vector<std::pair<Tags, ChartHead>> charts;
    for (const Tag& tag : tags) {
        if (tag.name != "NOTES") continue;
        const auto fields = ChartText::split(tag.value, ':');
        // The notes are the sixth field, so fewer than six leave nothing to read. Meter and radar
        // are counted but not used.
        if (fields.size() < 6) {
            throw ChartImportError("a #NOTES chart has " + std::to_string(fields.size()) +
                                   " fields, not the six of type, description, difficulty, meter, radar and notes");
        }
        charts.push_back({{},
                          {std::string(ChartText::trimmed(fields[0])), std::string(ChartText::trimmed(fields[1])),
                           std::string(ChartText::trimmed(fields[2])), std::string(fields[5])}});
    }
    return charts;
}

// An ".ssc" chart runs from its #NOTEDATA to the next; its own tags (timing included) are kept with it.
std::vector<std::pair<Tags, ChartHead>> sscCharts(const std::vector<Tag>& tags) {
    std::vector<std::pair<Tags, ChartHead>> charts;
    for (const Tag& tag : tags) {
        if (tag.name == "NOTEDATA") {
            charts.emplace_back();
            continue;
        }
        // Tags ahead of the first #NOTEDATA belong to the song and are taken by songTagsOf.
        if (charts.empty()) continue;
        charts.back().first[tag.name] = tag.value;
    }
    // Heads are filled only once all tags are collected, so the order of tags within a chart does
    // not matter.
    for (auto& [own, head] : charts) {
        head = {textOf(own, "STEPSTYPE"), textOf(own, "DESCRIPTION"), textOf(own, "DIFFICULTY"), textOf(own, "NOTES")};
        if (head.description.empty()) head.description = textOf(own, "CHARTNAME");
    }
    return charts;
}

}  // namespace

std::vector<ImportedChart> StepManiaChart::read(std::string_view text, Dialect dialect) {
    const std::vector<Tag> tags = tagsOf(text);
    if (tags.empty()) throw ChartImportError("not a StepMania song: it has no #TAG:value; lines");
    const Tags song = songTagsOf(tags);
    if (textOf(song, "MUSIC").empty()) throw ChartImportError("the song names no audio file (#MUSIC)");
    auto charts = dialect == Dialect::Ssc ? sscCharts(tags) : smCharts(tags);
    std::vector<ImportedChart> read;
    for (const auto& [own, head] : charts) {
        // Tested before chartOf, so the timing and notes of a chart that would be dropped anyway
        // are not parsed and cannot fail the import.
        if (!isForOnePlayer(head.stepsType)) {
            Log::debug("StepMania chart ", head.stepsType, " ", head.difficulty, " left out: it is for two players");
            continue;
        }
        ImportedChart chart = chartOf(song, own, head);
        if (chart.notes.empty()) {
            Log::debug("StepMania chart ", head.stepsType, " ", head.difficulty, " left out: it has no notes");
            continue;
        }
        read.push_back(std::move(chart));
    }
    if (read.empty()) throw ChartImportError("the song has no chart with notes for one player");
    return read;
}

}  // namespace beatfall
