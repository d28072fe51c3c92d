#include "level/rules/ChartLint.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "level/rules/LevelLength.h"

namespace beatfall {
namespace {

using Problem = LevelValidator::Problem;

bool isHoldList(std::string_view name) { return name == "longBeatList" || name == "doubleLongBeatList"; }

class Lint {
public:
    Lint(const MusicItem& level, const ChartLines& lines, double audioSeconds)
        : level_(level), lines_(lines), audioMs_(static_cast<std::int64_t>(std::max(audioSeconds, 0.0) * 1000)) {}

    std::vector<Problem> problems;

    // "2500 ms (line 7)" or "2500 ms" for a level that came from no chart.
    std::string entry(std::string_view list, std::size_t index) const {
        const auto& values = valuesOf(list);
        std::string text = std::to_string(values[index]) + " ms";
        if (const auto line = lines_.lineOf(list, index)) text += " (line " + std::to_string(*line) + ")";
        return text;
    }

    void add(std::string text, std::string_view list, std::size_t index) {
        problems.push_back({std::move(text), lines_.lineOf(list, index)});
    }

    // Two equal beats are a double beat (a text chart's "BB" line, or two "B" lines at one moment), and a text
    // chart writes both into base1List; a third, or any repeat in another list, is a slip of the chart.
    void duplicates(std::string_view name) {
        if (isHoldList(name)) return;
        const auto& values = valuesOf(name);
        const std::size_t allowed = name == "beatList" || name == "base1List" ? 2 : 1;
        std::size_t run = 1;
        for (std::size_t i = 1; i < values.size(); ++i) {
            run = values[i] == values[i - 1] ? run + 1 : 1;
            if (run == allowed + 1) {
                add(std::string(name) + " repeats the moment " + entry(name, i) +
                        (allowed == 2 ? " a third time: a double beat is two equal beats, no more"
                                      : ": each moment may appear once"),
                    name, i);
                return;
            }
        }
    }

    void holds(std::string_view name) {
        const auto& values = valuesOf(name);
        for (std::size_t start = 0; start + 1 < values.size(); start += 2) {
            const std::size_t note = start / 2 + 1;
            if (start >= 2 && values[start] < values[start - 1]) {
                add(std::string(name) + " held note " + std::to_string(note) + " starts at " + entry(name, start) +
                        ", before held note " + std::to_string(note - 1) + " ends at " + entry(name, start - 1),
                    name, start);
            }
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
        const std::size_t step = isHoldList(name) ? 2 : 1;
        for (std::size_t i = 0; i < values.size(); i += step) {
            if (values[i] > audioMs_) {
                add(std::string(name) + " entry " + std::to_string(i) + " at " + entry(name, i) +
                        " comes after the song ends at " + std::to_string(audioMs_) + " ms",
                    name, i);
                return;
            }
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
        if (level_.beatList.empty()) return;
        if (const auto problem = LevelLength::problemOf(level_)) {
            problems.push_back({*problem, line});
            return;
        }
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

// One fault often breaks several rules at once (a negative time is also out of order, a held note's end before its
// start is too); its line is told once, with the most telling reason: what the reader could not take as written,
// then what the play would stumble on, then the order of the lists, then the level's end. A text chart writes every
// beat into base1List too, so a fault there is its beat's.
int rankOf(const Problem& problem, int stage) {
    constexpr int mirror = 10;
    // A list out of order is often a held note that ends before it starts: that reason says more.
    const int order = problem.text.find("is not in ascending order") != std::string::npos ? 1 : 0;
    return stage * 2 + order + (problem.text.starts_with("base1List") ? mirror : 0);
}

std::vector<Problem> oncePerLine(std::vector<std::pair<int, Problem>> ranked) {
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        const auto lineA = a.second.line.value_or(0);
        const auto lineB = b.second.line.value_or(0);
        return lineA != lineB ? lineA < lineB : a.first < b.first;
    });
    std::vector<Problem> kept;
    for (auto& entry : ranked) {
        Problem& problem = entry.second;
        const bool told = std::any_of(kept.begin(), kept.end(), [&](const Problem& other) {
            return problem.line ? other.line == problem.line : other.text == problem.text;
        });
        if (!told) kept.push_back(std::move(problem));
    }
    return kept;
}

// What the chart's reader passed over or read otherwise than written, and held notes it dropped for want of an end.
std::vector<Problem> unreadLinesOf(const ChartLines& lines) {
    std::vector<Problem> unread;
    for (const auto& fault : lines.faults) unread.push_back({fault.reason, fault.line});
    for (const auto& start : lines.unpairedStarts) {
        unread.push_back({std::string(start.list) + ": the held note starting at " + std::to_string(start.moment) +
                              " ms has no end line",
                          start.line});
    }
    return unread;
}

}  // namespace

std::vector<Problem> ChartLint::problemsOf(const MusicItem& level, const ChartLines& lines, double audioSeconds) {
    std::vector<std::pair<int, Problem>> ranked;
    const auto addStage = [&](int stage, std::vector<Problem> problems) {
        for (Problem& problem : problems) ranked.emplace_back(rankOf(problem, stage), std::move(problem));
    };
    addStage(0, unreadLinesOf(lines));

    Lint lint(level, lines, audioSeconds);
    lint.holds("longBeatList");
    lint.holds("doubleLongBeatList");
    for (const auto& [name, list] : MusicItem::momentLists()) {
        lint.duplicates(name);
        lint.pastTheEnd(name);
    }
    addStage(1, std::move(lint.problems));
    addStage(2, LevelValidator::locatedProblemsOf(level, lines));
    lint.problems.clear();
    lint.endTime(lines.endTimeLine);
    addStage(3, std::move(lint.problems));
    // In the order of the chart, as its author reads it; what points at no line first.
    return oncePerLine(std::move(ranked));
}

}  // namespace beatfall
