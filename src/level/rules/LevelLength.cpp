/*
 * Judges whether a level's end time makes sense, by itself or against the length of its song, and
 * returns the first problem found as a sentence for the author. The form that takes a song runs
 * the other one first, so its own checks can count on an end after the first beat and within the
 * hour. Lengths in the messages go through describe.
 */
#include "level/rules/LevelLength.h"

#include <cmath>
#include <cstdio>

namespace beatfall {
namespace {

std::string endTimeText(std::int32_t endTime) { return "endTime is " + std::to_string(endTime) + " ms"; }

}  // namespace

std::optional<std::string> LevelLength::problemOf(const MusicItem& level) {
    // Also guards the front() calls below, which need an entry.
    if (level.beatList.empty()) return std::nullopt;
    if (level.endTime <= 0) {
        return endTimeText(level.endTime) + ": the level ends before it starts, so it cannot be started";
    }
    // An end equal to the first beat is refused as well.
    if (level.endTime <= level.beatList.front()) {
        return endTimeText(level.endTime) + ", not after the first beat at " + std::to_string(level.beatList.front()) +
               " ms: the level would end before any note falls";
    }
    // Exactly 3600000 ms still passes; 3600001 does not.
    if (level.endTime > kLongestMilliseconds) {
        return endTimeText(level.endTime) + " (" + describe(level.endTime) +
               "): no song is that long, the longest allowed is " + describe(kLongestMilliseconds) +
               " (were its times written in milliseconds where seconds belong?)";
    }
    return std::nullopt;
}

std::optional<std::string> LevelLength::problemOf(const MusicItem& level, double songSeconds) {
    if (auto problem = problemOf(level)) return problem;
    // A level without beats passes the first check, so it is caught again before front(). An
    // infinite or NaN length could not be converted to an integer below.
    if (level.beatList.empty() || !std::isfinite(songSeconds)) return std::nullopt;
    // A negative length counts as 0 and fractions are cut off: 12.3456 s becomes 12345 ms.
    const auto songMilliseconds = static_cast<std::int64_t>(std::max(songSeconds, 0.0) * 1000.0);
    // The step ends with its song: a level whose first beat comes after that is a play that meets no note, and
    // its steps would still climb the reward ladder. A beat at the very end counts as inside, as the publisher
    // counts it.
    if (level.beatList.front() > songMilliseconds) {
        return "the first beat at " + std::to_string(level.beatList.front()) + " ms comes after its song ends at " +
               std::to_string(songMilliseconds) + " ms: no note would be played";
    }
    // For a song of 200000 ms, ends up to 260000 pass. An end before the song's end gives a
    // negative difference and passes too.
    if (level.endTime - songMilliseconds <= kMostPastSongMilliseconds) return std::nullopt;
    return endTimeText(level.endTime) + " (" + describe(level.endTime) + "), " +
           describe(level.endTime - songMilliseconds) + " after its song ends at " + describe(songMilliseconds) +
           ": the level and the song do not belong together";
}

std::string LevelLength::describe(std::int64_t milliseconds) {
    constexpr std::int64_t second = 1000;
    constexpr std::int64_t minute = 60 * second;
    constexpr std::int64_t hour = 60 * minute;
    char text[48];
    if (milliseconds >= hour) {
        // Whole units are cut, not rounded: 249960000 ms is 69 hours with 1560000 ms left over,
        // which is 26 minutes.
        std::snprintf(text, sizeof text, "%lld h %lld min", static_cast<long long>(milliseconds / hour),
                      static_cast<long long>(milliseconds % hour / minute));
    } else if (milliseconds >= minute) {
        std::snprintf(text, sizeof text, "%lld min %lld s", static_cast<long long>(milliseconds / minute),
                      static_cast<long long>(milliseconds % minute / second));
    } else {
        std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(milliseconds) / second);
    }
    return text;
}

}  // namespace beatfall
