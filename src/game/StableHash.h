#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace beatfall {

// FNV-1a over 64 bits: the same number for the same text on every device and in every run, to name a file or a key,
// or to give content an id. It guards nothing: anyone can make two texts of one hash.
class StableHash {
public:
    static std::uint64_t of(std::string_view text);
    // The hash as 16 lower-case hexadecimal digits.
    static std::string hexOf(std::string_view text);
};

}  // namespace beatfall
