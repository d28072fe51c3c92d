#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace beatfall {

// One category of the songs folder's "categories.json", {"categories": [{"id", "name", "cover"}, ...]}, in the
// order the game lists them. The cover (optional) is a JPEG file named relative to the songs folder.
struct CategorySource {
    std::string id;
    std::string name;
    std::optional<std::filesystem::path> cover;

    // Problems go to `refusals` as "file:line: reason": a missing or repeated id, an id that cannot name a file, a
    // name left empty, a cover that is not there.
    static std::vector<CategorySource> read(const std::filesystem::path& songsDir, std::vector<std::string>& refusals);
    static constexpr const char* kFileName = "categories.json";
};

}  // namespace beatfall
