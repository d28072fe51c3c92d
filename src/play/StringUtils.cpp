/*
 * Reads whole numbers from text and animates a label from its current number to a new one. The
 * animation uses the strict parser for its starting point, then writes one value per frame until
 * game time reaches the duration.
 */
#include "play/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "engine/Int32Range.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace beatfall {
namespace {

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(kSpace);
    // Text of nothing but white space becomes empty here, which parseInt then turns into no value.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

void show(Node& text, std::int64_t value, const StringUtils::Writer& write) {
    if (text.label) text.label->text = write ? write(value) : std::to_string(value);
}

std::int64_t clampToInt32(std::int64_t value) { return Int32Range::saturate(value); }

}  // namespace

std::optional<std::int32_t> StringUtils::parseInt(std::string_view text) {
    std::string_view digits = trimmed(text);
    // from_chars does not accept a leading plus, so one is removed beforehand.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '+') return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Parsing must reach the end of the text, so "12a" gives nothing, and so does 2147483648,
    // which overflows the 32-bit result.
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

Sequence StringUtils::countTo(std::int32_t increase, float duration, Node& text, Writer write) {
    const std::int64_t start = text.label ? parseInt(text.label->text).value_or(0) : 0;
    // The sum is made in 64 bits and then saturated, so 2147483647 plus 1 stays at 2147483647
    // instead of wrapping.
    const std::int64_t target = clampToInt32(start + increase);
    double elapsed = 0;
    // A duration of zero or less skips the loop and shows the target at once.
    while (elapsed < duration) {
        const double share = std::clamp(elapsed / duration, 0.0, 1.0);
        // The fraction is cut off: from 100 to 150 over 2 s, at 0.5 s the share is 0.25 and 112 is
        // shown.
        show(text, start + static_cast<std::int64_t>(static_cast<double>(target - start) * share), write);
        co_await nextFrame();
        const Scene* scene = text.scene();
        // A label taken out of its scene has no clock to follow, so counting stops and the target
        // is written straight away.
        if (scene == nullptr) break;
        elapsed += scene->time().deltaTime();
    }
    show(text, target, write);
}

}  // namespace beatfall
