/*
 * Times the four steps a chart goes through: parsing its text, writing the parsed level as JSON,
 * reading that JSON back and checking the level for problems. All four start from the same
 * generated text, and each builds its input before its timed loop, so only the step itself is
 * measured.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "level/rules/LevelTextParser.h"
#include "level/rules/LevelValidator.h"
#include "level/rules/MusicItem.h"

namespace beatfall {
namespace {

// Sets both the chart's length and the items counted per parse, so the lines-per-second figure
// stays right if it changes.
constexpr int chartLines = 10000;

// A chart shaped like a dense song: mostly beats, some doubles, held notes, starters and colour changes.
std::string denseChart() {
    static const char* const tags[] = {"B", "B", "BB", "B", "A", "B", "A", "b", "C", "B"};
    std::string chart;
    for (int line = 0; line < chartLines; ++line) {
        const int milliseconds = 3000 + line * 180;
        chart += std::to_string(milliseconds / 1000) + "." + std::to_string(1000 + milliseconds % 1000).substr(1);
        chart += '\t';
        chart += line < 4 ? "S" : tags[line % 10];
        chart += "\r\n";
    }
    return chart;
}

void parseTextChart(benchmark::State& state) {
    const std::string chart = denseChart();
    for (auto _ : state) benchmark::DoNotOptimize(LevelTextParser::parse(chart));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(chart.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * chartLines);
}
BENCHMARK(parseTextChart)->Unit(benchmark::kMicrosecond);

void writeJsonForm(benchmark::State& state) {
    const MusicItem level = LevelTextParser::parse(denseChart());
    for (auto _ : state) benchmark::DoNotOptimize(level.toJson());
    // This extra toJson call runs after the loop, outside the timing.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(level.toJson().size()));
}
BENCHMARK(writeJsonForm)->Unit(benchmark::kMicrosecond);

void readJsonForm(benchmark::State& state) {
    const std::string json = LevelTextParser::parse(denseChart()).toJson();
    for (auto _ : state) benchmark::DoNotOptimize(MusicItem::fromJson(json));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(json.size()));
}
BENCHMARK(readJsonForm)->Unit(benchmark::kMicrosecond);

void validateLevel(benchmark::State& state) {
    const MusicItem level = LevelTextParser::parse(denseChart());
    for (auto _ : state) benchmark::DoNotOptimize(LevelValidator::problemsOf(level));
}
BENCHMARK(validateLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace beatfall
