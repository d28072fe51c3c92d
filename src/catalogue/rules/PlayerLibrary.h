#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "game/CategoryItem.h"
#include "game/MusicItemWrapper.h"

namespace beatfall {

// The player's own songs (those imported, ImportedSongIds) as a category of the songs tab, first among the
// categories while it holds a song. Its list is on the device: its address is no server's, and it lists the
// imported songs of the stored song list whose files are all there.
class PlayerLibrary {
public:
    static constexpr std::string_view kCategoryId = "beatfall:my-songs";
    static constexpr std::string_view kListAddress = "beatfall:my-songs";
    static constexpr std::string_view kName = "آهنگ‌های من";

    static std::vector<MusicItemWrapper> songs();
    // The library's category before the others when it holds a song; the categories as they are otherwise.
    static std::vector<CategoryItem> withLibrary(std::vector<CategoryItem> categories);
    static bool isLibraryList(std::string_view address) { return address == kListAddress; }
};

}  // namespace beatfall
