// The developer's text chart (ZRV4T/final.txt) is written by hand and read as it is: any bytes must give a level
// whose held notes come in pairs, whose end time is sound, and which survives the JSON form unchanged. The chart
// checks the publisher runs on the same text must refuse every line not written as the form says, once.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "level/rules/ChartLint.h"
#include "level/rules/LevelTextParser.h"
#include "level/rules/MusicItem.h"

using beatfall::LevelTextParser;
using beatfall::MusicItem;
namespace fuzz = beatfall::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

namespace {

void checkEndTime(const MusicItem& level) {
    const auto end = LevelTextParser::endTimeFor(level);
    fuzz::check(end.has_value() == !level.beatList.empty(), "an end time exactly when there are beats");
    if (!end) return;
    fuzz::check(*end >= level.beatList.back(), "the end time is not before the last beat");
    if (!level.longBeatList.empty()) fuzz::check(*end >= level.longBeatList.back(), "the end covers the holds");
    if (!level.doubleLongBeatList.empty()) {
        fuzz::check(*end >= level.doubleLongBeatList.back(), "the end covers the double holds");
    }
}

// The checks of a chart for its author, against a minute of audio.
void checkLint(const MusicItem& level, std::string_view text) {
    beatfall::ChartLines lines;
    MusicItem located = LevelTextParser::parse(text, lines);
    fuzz::check(located == level, "reading the lines changes nothing read");
    located.endTime = LevelTextParser::endTimeFor(located).value_or(0);
    const auto problems = beatfall::ChartLint::problemsOf(located, lines, 60.0);
    for (const auto& fault : lines.faults) {
        fuzz::check(std::any_of(problems.begin(), problems.end(), [&](const auto& p) { return p.line == fault.line; }),
                    "a line not written as the form says is refused");
    }
    for (std::size_t i = 0; i < problems.size(); ++i) {
        for (std::size_t j = i + 1; j < problems.size(); ++j) {
            fuzz::check(!problems[i].line || problems[i].line != problems[j].line, "one refusal a line");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const MusicItem level = LevelTextParser::parse(fuzz::textOf(data, size));

    fuzz::check(level.longBeatList.size() % 2 == 0, "held notes come in (start, end) pairs");
    fuzz::check(level.doubleLongBeatList.size() % 2 == 0, "double held notes come in (start, end) pairs");
    // Every beat line adds one circle to base1List and one or two moments to beatList.
    fuzz::check(level.beatList.size() >= level.base1List.size() && level.beatList.size() <= 2 * level.base1List.size(),
                "beat and circle lists agree");
    fuzz::check(level.id == 0 && level.endTime == 0 && level.title.empty() && level.musicUrl.empty(),
                "the chart fills only the lists");
    checkEndTime(level);

    fuzz::check(MusicItem::fromJson(level.toJson()) == level, "a parsed chart survives the JSON form");
    checkLint(level, fuzz::textOf(data, size));
    return 0;
}
