/*
 * Cuts chart text into pieces and turns fields into numbers. Trimming and splitting copy nothing:
 * the views point into the caller's text, which must outlive them. Whole numbers are parsed as
 * doubles first, so both kinds follow the same rules.
 */
#include "level/rules/ChartText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace beatfall {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

}  // namespace

std::string_view ChartText::trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

std::string_view ChartText::withoutByteOrderMark(std::string_view text) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    return text.starts_with(mark) ? text.substr(mark.size()) : text;
}

std::vector<std::string_view> ChartText::split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        // Empty text gives one empty piece, and "a;" split at ';' gives "a" and an empty one.
        pieces.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return pieces;
        from = at + 1;
    }
}

std::vector<std::string_view> ChartText::lines(std::string_view text) {
    std::vector<std::string_view> lines = split(text, '\n');
    for (std::string_view& line : lines) {
        if (line.ends_with('\r')) line.remove_suffix(1);
    }
    return lines;
}

std::optional<double> ChartText::number(std::string_view text) {
    text = trimmed(text);
    // std::from_chars takes a minus sign but no leading plus.
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping before the end refuses "12abc"; the finite check refuses "inf" and "nan", which
    // from_chars accepts.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> ChartText::integer(std::string_view text) {
    const std::optional<double> value = number(text);
    // "3.0" passes as 3, "3.5" does not. The range is checked before the cast, which is undefined
    // for a value that int cannot hold.
    if (!value || *value != std::trunc(*value) || std::abs(*value) > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

std::int32_t ChartText::milliseconds(double seconds) {
    constexpr double kHair = 1e-6;
    const double ms = seconds * 1000.0;
    // The hair pushes away from zero before the cut toward it: -1.5 ms still becomes -1.
    const double whole = ms >= 0 ? std::floor(ms + kHair) : std::ceil(ms - kHair);
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // Clamping must precede the cast: 3000000 s gives 2147483647.
    return static_cast<std::int32_t>(std::clamp(whole, lowest, highest));
}

}  // namespace beatfall
