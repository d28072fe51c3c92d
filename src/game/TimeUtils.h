#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace beatfall {

// The wall clock of the installed game context, and the way stored instants are written: whole milliseconds since
// 1970-01-01 00:00 UTC as a 64-bit integer in decimal text.
class TimeUtils {
public:
    static std::int64_t CurrentTimeMillis();

    // The decimal text of an instant, as the records store it.
    static std::string toStoredText(std::int64_t millis);
    // The instant of a stored text, or nothing when the text is not exactly a decimal 64-bit integer.
    static std::optional<std::int64_t> fromStoredText(std::string_view text);
    // Milliseconds from `since` to now, never negative: a stored instant in the future (the clock was set back)
    // counts as now, so a countdown never grows beyond its length.
    static std::int64_t millisSince(std::int64_t since);
    // A capped button's countdown: "HH:MM:SS" from an hour on, with the hours counted in full (a wait of a day or
    // more reads 25:00:00, not 01:00:00), else "MM:SS"; seconds are truncated, a negative wait reads as 0.
    static std::string capCountdown(double seconds);
};

}  // namespace beatfall
