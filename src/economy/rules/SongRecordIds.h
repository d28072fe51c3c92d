#pragma once

#include <cstdint>
#include <vector>

namespace beatfall {

// The ids of the songs that have per-song records (rewards, best score, unlock), under "PREF_MUSIC_RECORD_IDS"
// (a SongIdList). The store cannot list its keys, so the save export finds a song's records through the lists
// that name it: this one, the song list and the unlocked ids. Each such song is named by at least two of them,
// so one damaged row never hides a song's records. A store without the list (one written before it, or whose
// list was damaged) starts it again from the song list and the unlocked ids at the next record written.
class SongRecordIds {
public:
    // Adds the id before its record is written: an id listed without a record costs nothing, a record without
    // its id could be lost. Throws PreferenceStoreError when the store cannot take it.
    static void add(std::int32_t id);
    // The listed ids, ascending; an unreadable list is logged and reads as empty.
    static std::vector<std::int32_t> ids();
};

}  // namespace beatfall
