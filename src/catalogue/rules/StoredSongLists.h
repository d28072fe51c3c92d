#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/MusicItemWrapper.h"

namespace beatfall {

// Each category's song list as the content server last gave it, kept in the preference store (the list wrapper
// form, under PREF_SONG_LIST_ and a hash of the list's address), so the songs tab shows it when the server cannot
// be reached, and a song the server stops listing whose files are on the device stays in its category.
class StoredSongLists {
public:
    static constexpr const char* kKeyPrefix = "PREF_SONG_LIST_";

    // The list to show for a fresh server answer: the server's songs, then the songs of the last list that are
    // still on the device but no longer listed. What is stored for next time is that same list.
    static std::vector<MusicItemWrapper> remember(std::string_view address, const std::vector<MusicItemWrapper>& songs);
    // The last list stored for the address; empty when there is none or it does not read (logged).
    static std::optional<std::vector<MusicItemWrapper>> lastOf(std::string_view address);

private:
    static std::string keyOf(std::string_view address);
};

}  // namespace beatfall
