#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace beatfall {

// What the readers of other games' charts share: trimming, splitting and numbers written with a point whatever the
// machine's language.
class ChartText {
public:
    static std::string_view trimmed(std::string_view text);
    static std::string_view withoutByteOrderMark(std::string_view text);
    // Pieces between separators, empty ones kept.
    static std::vector<std::string_view> split(std::string_view text, char separator);
    static std::vector<std::string_view> lines(std::string_view text);
    // The whole (trimmed) text as a number; empty when it is not one.
    static std::optional<double> number(std::string_view text);
    static std::optional<int> integer(std::string_view text);
    // Seconds to whole milliseconds, truncated toward zero; a time a float's error leaves a hair under a
    // millisecond (0.3 s as 299.99999…) counts as that millisecond.
    static std::int32_t milliseconds(double seconds);
};

}  // namespace beatfall
