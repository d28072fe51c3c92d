#include "game/TimeUtils.h"

#include <charconv>

#include "game/GameContext.h"

namespace beatfall {

std::int64_t TimeUtils::CurrentTimeMillis() { return GameContext::current().nowMillis(); }

std::string TimeUtils::toStoredText(std::int64_t millis) { return std::to_string(millis); }

std::optional<std::int64_t> TimeUtils::fromStoredText(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::int64_t TimeUtils::millisSince(std::int64_t since) {
    const std::int64_t now = CurrentTimeMillis();
    return since >= now ? 0 : now - since;
}

}  // namespace beatfall
