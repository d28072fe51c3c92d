/*
 * Looks for faults in a level and words each as a sentence for its author. locatedProblemsOf does
 * the checks: an empty beatList, then the order of every moment list, then the pairs of the two
 * held-note lists. problemsOf keeps only the texts of that result, and refusalsOf adds the length
 * problem from LevelLength. A fault found by one check does not stop the next, so the author sees
 * them together.
 */
#include "level/rules/LevelValidator.h"

#include <array>
#include <string_view>
#include <utility>

#include "level/rules/LevelLength.h"

namespace beatfall {
namespace {

std::string named(std::string_view list) { return std::string(list); }

// One list and where its entries came from, for messages that can point at chart lines.
struct Checked {
    // The list's JSON key, which is also what its chart lines are looked up by.
    std::string_view name;
    // Held by reference, so a Checked is built for one call and not kept.
    const std::vector<int32_t>& list;
    const ChartLines& lines;

    // "200 ms" or, for a chart, "200 ms, line 3".
    std::string entry(size_t index) const {
        std::string text = std::to_string(list[index]) + " ms";
        if (const auto line = lines.lineOf(name, index)) text += ", line " + std::to_string(*line);
        return text;
    }
};

// Equal neighbours are allowed: two equal beats are a double beat. One sentence per list, naming the first fault,
// keeps a reversed chart from burying every other problem.
void checkAscending(std::vector<LevelValidator::Problem>& problems, const Checked& checked) {
    const std::vector<int32_t>& list = checked.list;
    size_t first = 0;
    size_t count = 0;
    // Starts at the second entry, so empty and one-entry lists pass. Each entry is compared only
    // with its neighbour: in 100, 300, 200, 250 just 200 counts as out of order.
    for (size_t i = 1; i < list.size(); ++i) {
        if (list[i] >= list[i - 1]) continue;
        if (count++ == 0) first = i;
    }
    if (count == 0) return;
    std::string problem = named(checked.name) + " is not in ascending order: entry " + std::to_string(first) + " (" +
                          checked.entry(first) + ") comes after entry " + std::to_string(first - 1) + " (" +
                          checked.entry(first - 1) + ")";
    if (count > 1) problem += ", and " + std::to_string(count - 1) + " more entries are out of order";
    problems.push_back({std::move(problem), checked.lines.lineOf(checked.name, first)});
}

void checkPairs(std::vector<LevelValidator::Problem>& problems, const Checked& checked) {
    const std::string_view name = checked.name;
    const std::vector<int32_t>& list = checked.list;
    // An odd size means at least one entry, so back() and size() - 1 are valid here.
    if (list.size() % 2 != 0) {
        problems.push_back({named(name) + " has an odd number of entries (" + std::to_string(list.size()) +
                                "): the held note starting at " + std::to_string(list.back()) + " ms has no end",
                            checked.lines.lineOf(name, list.size() - 1)});
    }
    size_t first = 0;
    size_t count = 0;
    // Stops before an unpaired last entry, which the odd-size problem has already reported.
    for (size_t start = 0; start + 1 < list.size(); start += 2) {
        // An end equal to its start is a fault too: a held note must have some length.
        if (list[start + 1] > list[start]) continue;
        if (count++ == 0) first = start;
    }
    if (count == 0) return;
    // Notes are counted from 1 for the reader: in 1000, 2000, 3000, 3000 the fault is at index 2,
    // which is held note 2. The problem's line is that of the end, not of the start.
    std::string problem = named(name) + " held note " + std::to_string(first / 2 + 1) + " ends at " +
                          checked.entry(first + 1) + ", not after its start at " + checked.entry(first);
    if (count > 1) problem += ", and " + std::to_string(count - 1) + " more held notes do not end after their start";
    problems.push_back({std::move(problem), checked.lines.lineOf(name, first + 1)});
}

}  // namespace

std::vector<std::string> LevelValidator::problemsOf(const MusicItem& level) { return problemsOf(level, {}); }

std::vector<std::string> LevelValidator::problemsOf(const MusicItem& level, const ChartLines& lines) {
    std::vector<std::string> texts;
    for (auto& problem : locatedProblemsOf(level, lines)) texts.push_back(std::move(problem.text));
    return texts;
}

std::vector<LevelValidator::Problem> LevelValidator::locatedProblemsOf(const MusicItem& level,
                                                                       const ChartLines& lines) {
    std::vector<Problem> problems;
    if (level.beatList.empty()) {
        // There is no entry to point at, so this problem has no line.
        problems.push_back({"beatList is empty: the level has no beat and cannot be started", std::nullopt});
    }
    for (const auto& [name, list] : MusicItem::momentLists()) checkAscending(problems, {name, level.*list, lines});
    checkPairs(problems, {"longBeatList", level.longBeatList, lines});
    checkPairs(problems, {"doubleLongBeatList", level.doubleLongBeatList, lines});
    return problems;
}

std::vector<std::string> LevelValidator::refusalsOf(const MusicItem& level, const ChartLines& lines,
                                                    std::optional<double> songSeconds) {
    std::vector<std::string> problems = problemsOf(level, lines);
    // With no song length known, only the limits that hold for any level are applied.
    const auto length = songSeconds ? LevelLength::problemOf(level, *songSeconds) : LevelLength::problemOf(level);
    if (length) problems.push_back(*length);
    return problems;
}

}  // namespace beatfall
