#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/CategoryItem.h"
#include "game/MusicItemWrapper.h"

namespace beatfall {

// Reads the content server's two lists, which are not trusted. A body over 4 MiB, not JSON, or not the list
// wrapper throws ContentAnswerError. Within a list, a record that cannot be read is dropped, and so are: a song
// whose id is 0 or less, the built-in tutorial's id (never downloaded) and a repeated id; a category with no id or
// a repeated one. Each drop is said in `dropped` (the caller logs it); the rest keep the server's order.
class ServerAnswers {
public:
    static constexpr std::size_t kMaxJsonBytes = 4 * 1024 * 1024;

    static std::vector<CategoryItem> categories(std::string_view body, std::vector<std::string>& dropped);
    static std::vector<MusicItemWrapper> songs(std::string_view body, std::vector<std::string>& dropped);
};

}  // namespace beatfall
