/*
 * Checks a parsed level against the length of its audio and returns the problems with their chart
 * lines. ChartLint::problemsOf fills one Lint: the validator's findings first, then the end time,
 * the checks of each moment list, the held notes, and last what the chart reader noted as unread
 * or unpaired. The checks append to the shared `problems`, which is then stripped of doubled
 * messages and sorted by line. Several checks stop at their first hit in a list, so one slip does
 * not bury the report.
 */
#include "publish/ChartLint.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "level/rules/LevelLength.h"

namespace beatfall {
namespace {

using Problem = LevelValidator::Problem;

// These two lists hold pairs in one flat row: the start of a held note at an even index, its end
// at the odd index after it.
bool isHoldList(std::string_view name) { return name == "longBeatList" || name == "doubleLongBeatList"; }

// Keeps references to the level and its lines, so both must outlive it. The checks read the same
// three fields and do not depend on each other's results.
class Lint {
public:
    Lint(const MusicItem& level, const ChartLines& lines, double audioSeconds)
        : level_(level), lines_(lines), audioMs_(static_cast<std::int64_t>(std::max(audioSeconds, 0.0) * 1000)) {}

    std::vector<Problem> problems;

    // "2500 ms (line 7)" or "2500 ms" for a level that came from no chart.
    std::string entry(std::string_view list, std::size_t index) const {
        // The index is not checked here: callers pass one they have just read from the same list.
        const auto& values = valuesOf(list);
        std::string text = std::to_string(values[index]) + " ms";
        if (const auto line = lines_.lineOf(list, index)) text += " (line " + std::to_string(*line) + ")";
        return text;
    }

    void add(std::string text, std::string_view list, std::size_t index) {
        problems.push_back({std::move(text), lines_.lineOf(list, index)});
    }

    // Two equal beats are a double beat; a third, or any repeat in another list, is a slip of the chart.
    void duplicates(std::string_view name) {
        // Held notes are pairs, and holds() judges their order.
        if (isHoldList(name)) return;
        const auto& values = valuesOf(name);
        const std::size_t allowed = name == "beatList" ? 2 : 1;
        std::size_t run = 1;
        for (std::size_t i = 1; i < values.size(); ++i) {
            // Compares neighbours only, so equal moments are found when they stand next to each
            // other. For beatList 1000, 1000, 1000 the run reaches 3 at index 2, one more than the
            // 2 allowed, and that entry is reported.
            run = values[i] == values[i - 1] ? run + 1 : 1;
            if (run == allowed + 1) {
                add(std::string(name) + " repeats the moment " + entry(name, i) +
                        (allowed == 2 ? " a third time: a double beat is two equal beats, no more"
                                      : ": each moment may appear once"),
                    name, i);
                // One report for a list is enough: the rest of the repeats are not looked at.
                return;
            }
        }
    }

    void holds(std::string_view name) {
        const auto& values = valuesOf(name);
        // Asking for start + 1 inside the list skips a last start that has no end, and keeps an
        // empty list from being read.
        for (std::size_t start = 0; start + 1 < values.size(); start += 2) {
            const std::size_t note = start / 2 + 1;
            // In 1000, 2000, 1500, 2500 the second note starts at 1500, before the first ends at
            // 2000, and is reported. A start at exactly 2000 passes.
            if (start >= 2 && values[start] < values[start - 1]) {
                add(std::string(name) + " held note " + std::to_string(note) + " starts at " + entry(name, start) +
                        ", before held note " + std::to_string(note - 1) + " ends at " + entry(name, start - 1),
                    name, start);
            }
            // The song's end is tested first and the level's end only otherwise, so a note that
            // outlasts both is told once. An end that falls exactly on either limit passes.
            if (values[start + 1] > audioMs_) {
                add(std::string(name) + " held note " + std::to_string(note) + " ends at " + entry(name, start + 1) +
                        ", after the song ends at " + std::to_string(audioMs_) + " ms",
                    name, start + 1);
            } else if (hasEnd() && values[start + 1] > level_.endTime) {
                add(std::string(name) + " held note " + std::to_string(note) + " ends at " + entry(name, start + 1) +
                        ", after the level's end (endTime " + std::to_string(level_.endTime) + " ms)",
                    name, start + 1);
            }
        }
    }

    // Held notes' ends are judged by holds(); every other moment must fall while the song and the level run.
    void pastTheEnd(std::string_view name) {
        const auto& values = valuesOf(name);
        // A step of 2 visits the starts of held notes and passes over their ends.
        const std::size_t step = isHoldList(name) ? 2 : 1;
        for (std::size_t i = 0; i < values.size(); i += step) {
            // The first late moment ends the check of this list, as those after it in an ascending
            // list would be late as well.
            if (values[i] > audioMs_) {
                add(std::string(name) + " entry " + std::to_string(i) + " at " + entry(name, i) +
                        " comes after the song ends at " + std::to_string(audioMs_) + " ms",
                    name, i);
                return;
            }
            // Stricter than for the end of a held note: a moment equal to endTime is refused here,
            // while holds() lets a note end there.
            if (hasEnd() && values[i] >= level_.endTime) {
                add(std::string(name) + " entry " + std::to_string(i) + " at " + entry(name, i) +
                        " comes at or after the level's end (endTime " + std::to_string(level_.endTime) +
                        " ms): it is never played",
                    name, i);
                return;
            }
        }
    }

    void endTime(std::optional<std::size_t> line) {
        // Without beats there is no end to judge, the same rule as in hasEnd().
        if (level_.beatList.empty()) return;
        // An end that LevelLength already finds wrong is reported in its words alone, without a
        // second message about the silence.
        if (const auto problem = LevelLength::problemOf(level_)) {
            problems.push_back({*problem, line});
            return;
        }
        // With audio of 180000 ms an endTime of 185000 passes, being exactly 5000 over, and 185001
        // is refused. An end before the audio's gives a negative difference and passes too.
        if (level_.endTime - audioMs_ > ChartLint::kMostPastAudioMilliseconds) {
            problems.push_back({"endTime is " + std::to_string(level_.endTime) + " ms, " +
                                    LevelLength::describe(level_.endTime - audioMs_) + " after the song ends at " +
                                    std::to_string(audioMs_) + " ms: the play would wait in silence",
                                line});
        }
    }

private:
    // A level without beats has no end yet: the validator says it cannot be started, and that is all.
    bool hasEnd() const { return !level_.beatList.empty(); }

    // Finds the list by its key through the table of member pointers, so a list added to
    // momentLists() is reached without a change here. A name that is not in the table falls back
    // to beatList, so a misspelt one would go unnoticed.
    const std::vector<std::int32_t>& valuesOf(std::string_view name) const {
        for (const auto& [key, list] : MusicItem::momentLists()) {
            if (key == name) return level_.*list;
        }
        return level_.beatList;
    }

    const MusicItem& level_;
    const ChartLines& lines_;
    std::int64_t audioMs_;
};

// A text chart writes every beat into base1List too: its faults would be told twice, once for each list.
std::vector<Problem> withoutMirrors(std::vector<Problem> problems) {
    const auto asBeat = [](std::string text) {
        constexpr std::string_view mirror = "base1List";
        // The replacement does not contain the searched name, so the loop ends. Names in the
        // middle of the text are swapped as well, not just the one at its start.
        for (auto at = text.find(mirror); at != std::string::npos; at = text.find(mirror, at)) {
            text.replace(at, mirror.size(), "beatList");
        }
        return text;
    };
    std::vector<Problem> kept;
    for (Problem& problem : problems) {
        const bool mirrored = problem.text.starts_with("base1List") &&
                              std::any_of(problems.begin(), problems.end(), [&](const Problem& other) {
                                  return other.line == problem.line && other.text.starts_with("beatList") &&
                                         asBeat(problem.text) == other.text;
                              });
        // Copied, not moved: the texts in `problems` are still compared for the entries that
        // follow.
        if (!mirrored) kept.push_back(problem);
    }
    return kept;
}

}  // namespace

std::vector<Problem> ChartLint::problemsOf(const MusicItem& level, const ChartLines& lines, double audioSeconds,
                                           std::optional<std::size_t> endTimeLine) {
    Lint lint(level, lines, audioSeconds);
    // This assignment replaces the whole list, so it has to stand before the checks that append to
    // it.
    lint.problems = LevelValidator::locatedProblemsOf(level, lines);
    lint.endTime(endTimeLine);
    for (const auto& [name, list] : MusicItem::momentLists()) {
        lint.duplicates(name);
        lint.pastTheEnd(name);
    }
    lint.holds("longBeatList");
    lint.holds("doubleLongBeatList");
    // What the chart reader passed over is lost to the play without a word: the author hears of it here.
    for (const std::size_t line : lines.unreadTimes) {
        lint.problems.push_back({"the time of this line is not a number of seconds", line});
    }
    for (const auto& start : lines.unpairedStarts) {
        lint.problems.push_back({std::string(start.list) + ": the held note starting at " +
                                     std::to_string(start.moment) + " ms has no end line",
                                 start.line});
    }
    auto problems = withoutMirrors(std::move(lint.problems));
    // In the order of the chart, as its author reads it; what points at no line first.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line.value_or(0) < b.line.value_or(0); });
    return problems;
}

}  // namespace beatfall
