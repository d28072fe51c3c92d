/*
 * Formats a number of seconds as a clock text, rounding down to whole seconds.
 */
#include "game/CountdownText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace beatfall {

std::string CountdownText::of(double seconds) {
    // Clamped before the cast, because a double beyond the integer's range has no defined
    // conversion.
    const auto whole = static_cast<std::int64_t>(std::floor(std::clamp(seconds, 0.0, 1e12)));
    char text[48];
    // 5025 gives "01:23:45", while exactly 3600 still reads "60:00".
    if (seconds > 3600) {
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(whole / 3600),
                      static_cast<long long>(whole / 60 % 60), static_cast<long long>(whole % 60));
    } else {
        std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(whole / 60),
                      static_cast<long long>(whole % 60));
    }
    return text;
}

}  // namespace beatfall
