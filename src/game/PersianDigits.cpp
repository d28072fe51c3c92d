/*
 * Rewrites text byte by byte, swapping ASCII digits for Persian ones; the signed form puts an
 * ASCII sign before the converted magnitude.
 */
#include "game/PersianDigits.h"

#include <array>

namespace beatfall {

std::string PersianDigits::of(std::string_view text) {
    static constexpr std::array<const char*, 10> kDigits = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
    std::string result;
    // A Persian digit takes two UTF-8 bytes, so twice the input length is always enough.
    result.reserve(text.size() * 2);
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            result += kDigits[static_cast<std::size_t>(c - '0')];
        } else {
            result += c;
        }
    }
    return result;
}

std::string PersianDigits::signedOf(std::int64_t number) {
    if (number == 0) return of(0);
    return (number > 0 ? "+" : "-") + of(number > 0 ? number : -number);
}

}  // namespace beatfall
