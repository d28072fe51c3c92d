#pragma once

#include <cstdint>
#include <vector>

namespace beatfall {

// The record of songs opened with coins or a video: "PREF_MUSIC_IS_UNLOCKED" + id holds 1, per song id, across
// restarts and list refreshes. The ids that have one are also listed under "PREF_MUSIC_UNLOCKED_IDS" (decimal ids
// separated by commas), because the store cannot list its keys and a save export must find them.
class SongUnlocks {
public:
    static void setUnlocked(std::int32_t id);
    // The record reads exactly 1 (absent reads 0).
    static bool isUnlocked(std::int32_t id);
    // The listed ids, ascending; an unreadable list is logged and reads as empty.
    static std::vector<std::int32_t> unlockedIds();
};

}  // namespace beatfall
