#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "level/rules/ChartLines.h"
#include "level/rules/MusicItem.h"

namespace beatfall {

// Checks what the play controller takes for granted of a level, for chart authors: every list ascending, held-note
// lists made of complete (start, end) pairs with the end after the start, and at least one beat.
class LevelValidator {
public:
    // One problem and the chart line it points at (the first entry at fault), when the level came from a chart.
    struct Problem {
        std::string text;
        std::optional<std::size_t> line;
    };

    // One plain-English sentence per problem; empty when the level can be played as it is.
    static std::vector<std::string> problemsOf(const MusicItem& level);
    // The same for a level read from a text chart: each problem names the chart lines of the entries at fault.
    static std::vector<std::string> problemsOf(const MusicItem& level, const ChartLines& lines);
    // The same problems, each with its line, for tools that print "file:line: problem".
    static std::vector<Problem> locatedProblemsOf(const MusicItem& level, const ChartLines& lines);
    // Everything that keeps a level loaded from a file from being played: these problems and its length
    // (LevelLength), against its song's length when that is known. Empty when it can be played.
    static std::vector<std::string> refusalsOf(const MusicItem& level, const ChartLines& lines = {},
                                               std::optional<double> songSeconds = std::nullopt);
};

}  // namespace beatfall
