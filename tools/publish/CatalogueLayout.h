#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace beatfall {

// Where each file of a published catalogue lies, as the content server's paths. Every address written into the
// lists is relative to the catalogue's base (no leading "/": the game joins it to its base with one "/"), so one
// folder serves alike from file://, any static web server or a CDN under any path.
class CatalogueLayout {
public:
    static constexpr std::string_view kCategoryList = "api/e/categories_Caffe.css";
    static constexpr std::string_view kConfiguration = "api/e/config.css";

    static std::string songList(std::string_view categoryId) { return "api/e/musics_" + std::string(categoryId) + ".css"; }
    static std::string levelFile(std::int32_t id) { return "levels/" + std::to_string(id) + ".txt"; }
    static std::string preview(std::int32_t id) { return "previews/" + std::to_string(id) + ".mp3"; }
    static std::string music(std::int32_t id) { return "musics/" + std::to_string(id) + ".mp3"; }
    static std::string cover(std::int32_t id) { return "images/" + std::to_string(id) + ".jpg"; }
    static std::string categoryCover(std::string_view categoryId) { return "images/cat_" + std::string(categoryId) + ".jpg"; }

    // Category ids name files: [A-Za-z0-9_-]{1,64}.
    static bool isSafeCategoryId(std::string_view id);
};

}  // namespace beatfall
