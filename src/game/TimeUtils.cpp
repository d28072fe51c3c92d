/*
 * Reads the game context's clock for elapsed times, and converts instants to and from stored text
 * and waits into countdown text.
 */
#include "game/TimeUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "game/GameContext.h"

namespace beatfall {

std::int64_t TimeUtils::CurrentTimeMillis() { return GameContext::current().nowMillis(); }

std::string TimeUtils::toStoredText(std::int64_t millis) { return std::to_string(millis); }

std::optional<std::int64_t> TimeUtils::fromStoredText(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // An overflowing number sets the error, and stopping early refuses trailing characters, as in
    // "12x"; from_chars itself takes no leading space or plus sign.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::int64_t TimeUtils::millisSince(std::int64_t since) {
    const std::int64_t now = CurrentTimeMillis();
    return since >= now ? 0 : now - since;
}

std::string TimeUtils::capCountdown(double seconds) {
    // NaN and infinity become 0, and the cap of 1e9 seconds (277777:46:40) keeps the cast to an
    // integer defined and the text within its buffer.
    const double clamped = std::isfinite(seconds) && seconds > 0 ? std::min(seconds, 1e9) : 0.0;
    const auto whole = static_cast<std::int64_t>(clamped);
    const std::int64_t hours = whole / 3600;
    // 3725 seconds is 62 whole minutes, so 2 past the hour, with 5 seconds left: 01:02:05.
    const std::int64_t minutes = whole / 60 % 60;
    const std::int64_t rest = whole % 60;
    char text[40];
    if (hours > 0) {
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                      static_cast<long long>(minutes), static_cast<long long>(rest));
    } else {
        std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(minutes),
                      static_cast<long long>(rest));
    }
    return text;
}

}  // namespace beatfall
