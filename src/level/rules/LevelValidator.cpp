#include "level/rules/LevelValidator.h"

#include <array>
#include <string_view>
#include <utility>

namespace beatfall {
namespace {

std::string named(std::string_view list) { return std::string(list); }

// Equal neighbours are allowed: two equal beats are a double beat. One sentence per list, naming the first fault,
// keeps a reversed chart from burying every other problem.
void checkAscending(std::vector<std::string>& problems, std::string_view name, const std::vector<int32_t>& list) {
    size_t first = 0;
    size_t count = 0;
    for (size_t i = 1; i < list.size(); ++i) {
        if (list[i] >= list[i - 1]) continue;
        if (count++ == 0) first = i;
    }
    if (count == 0) return;
    std::string problem = named(name) + " is not in ascending order: entry " + std::to_string(first) + " (" +
                          std::to_string(list[first]) + " ms) comes after entry " + std::to_string(first - 1) + " (" +
                          std::to_string(list[first - 1]) + " ms)";
    if (count > 1) problem += ", and " + std::to_string(count - 1) + " more entries are out of order";
    problems.push_back(std::move(problem));
}

void checkPairs(std::vector<std::string>& problems, std::string_view name, const std::vector<int32_t>& list) {
    if (list.size() % 2 != 0) {
        problems.push_back(named(name) + " has an odd number of entries (" + std::to_string(list.size()) +
                           "): the held note starting at " + std::to_string(list.back()) + " ms has no end");
    }
    size_t first = 0;
    size_t count = 0;
    for (size_t start = 0; start + 1 < list.size(); start += 2) {
        if (list[start + 1] > list[start]) continue;
        if (count++ == 0) first = start;
    }
    if (count == 0) return;
    std::string problem = named(name) + " held note " + std::to_string(first / 2 + 1) + " ends at " +
                          std::to_string(list[first + 1]) + " ms, not after its start at " +
                          std::to_string(list[first]) + " ms";
    if (count > 1) problem += ", and " + std::to_string(count - 1) + " more held notes do not end after their start";
    problems.push_back(std::move(problem));
}

}  // namespace

std::vector<std::string> LevelValidator::problemsOf(const MusicItem& level) {
    std::vector<std::string> problems;
    if (level.beatList.empty()) problems.emplace_back("beatList is empty: the level has no beat and cannot be started");
    for (const auto& [name, list] : MusicItem::momentLists()) checkAscending(problems, name, level.*list);
    checkPairs(problems, "longBeatList", level.longBeatList);
    checkPairs(problems, "doubleLongBeatList", level.doubleLongBeatList);
    return problems;
}

}  // namespace beatfall
