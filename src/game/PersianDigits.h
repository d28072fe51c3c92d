#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace beatfall {

// Numbers as Persian players read them: the Persian digits ۰ to ۹ in place of 0 to 9, everything else as it is.
class PersianDigits {
public:
    static std::string of(std::string_view text);
    static std::string of(std::int64_t number) { return of(std::to_string(number)); }
    // With its sign, as an offset reads: "+۴۰", "-۲۵", "۰".
    static std::string signedOf(std::int64_t number);
};

}  // namespace beatfall
