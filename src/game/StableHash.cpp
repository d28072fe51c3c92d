/*
 * Folds text into a 64-bit number byte by byte and prints it zero-padded.
 */
#include "game/StableHash.h"

#include <cstdio>

namespace beatfall {

std::uint64_t StableHash::of(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would otherwise sign-extend into the high
        // bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string StableHash::hexOf(std::string_view text) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(of(text)));
    return hex;
}

}  // namespace beatfall
