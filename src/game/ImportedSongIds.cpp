/*
 * Folds a hash of the content into the range of imported ids.
 */
#include "game/ImportedSongIds.h"

#include "game/StableHash.h"

namespace beatfall {

std::int32_t ImportedSongIds::idFor(std::string_view content) {
    const std::uint64_t hash = StableHash::of(content);
    // Both ends count, giving 647,483,648 ids; remainder 0 gives kFirst.
    constexpr std::uint64_t span = static_cast<std::uint64_t>(kLast) - kFirst + 1;
    return static_cast<std::int32_t>(kFirst + hash % span);
}

}  // namespace beatfall
