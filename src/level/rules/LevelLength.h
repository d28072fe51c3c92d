#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "level/rules/MusicItem.h"

namespace beatfall {

// How long a level may run. The play sizes its clock, the silent stand-in for a missing song and its held notes by
// the level's end, so an end that no song reaches is refused before anything is made for it: a time near the
// 32-bit limit, or a chart written in milliseconds where seconds belong (its end comes 1000 times too late).
class LevelLength {
public:
    // No song is longer.
    static constexpr std::int32_t kLongestMilliseconds = 60 * 60 * 1000;
    // The step ends with its song in any case; an end this much later is a mistake, not a long fade.
    static constexpr std::int32_t kMostPastSongMilliseconds = 60 * 1000;

    // Empty when the level's end can be played: after 0 and after its first beat, and within an hour. A level
    // without beats has no problem here: the validator says it cannot be started.
    static std::optional<std::string> problemOf(const MusicItem& level);
    // The same, a first beat before the end of its song of `songSeconds`, and an end no more than
    // kMostPastSongMilliseconds past it.
    static std::optional<std::string> problemOf(const MusicItem& level, double songSeconds);

    // "4 min 10 s", "12.5 s", "69 h 26 min": a length as an author reads it.
    static std::string describe(std::int64_t milliseconds);
};

}  // namespace beatfall
