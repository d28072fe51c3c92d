#include "game/ImportedSongIds.h"

namespace beatfall {

std::int32_t ImportedSongIds::idFor(std::string_view content) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : content) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    constexpr std::uint64_t span = static_cast<std::uint64_t>(kLast) - kFirst + 1;
    return static_cast<std::int32_t>(kFirst + hash % span);
}

}  // namespace beatfall
