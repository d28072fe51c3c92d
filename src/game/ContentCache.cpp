/*
 * Maps song ids and category ids to file paths under one root. Each path getter goes through
 * folder(), so asking for a path also creates its directory. Category ids come in as text and pass
 * through categoryCoverName before they become part of a path.
 */
#include "game/ContentCache.h"

#include <algorithm>
#include <system_error>

#include "engine/Log.h"
#include "game/StableHash.h"
#include "services/AndroidCaller.h"

namespace beatfall {
namespace {

std::string songFileName(std::int32_t id, const char* extension) { return std::to_string(id) + extension; }

// The error_code form makes a failed lookup count as "not there" instead of throwing.
bool regularFile(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

}  // namespace

ContentCache ContentCache::onDevice() { return ContentCache(AndroidCaller::getInternalPath()); }

// A failed creation is only logged and the path is returned all the same, so callers must expect
// their own file work on it to fail.
std::filesystem::path ContentCache::folder(const char* name) const {
    std::filesystem::path path = root_ / name;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) Log::warning("cannot create the cache folder ", path.string(), ": ", error.message());
    return path;
}

std::filesystem::path ContentCache::categoryCoverFile(std::string_view categoryId) const {
    return categoryDirectory() / (categoryCoverName(categoryId) + ".jpg");
}

std::filesystem::path ContentCache::coverFile(std::int32_t id) const {
    return coverDirectory() / songFileName(id, ".jpg");
}

std::filesystem::path ContentCache::musicFile(std::int32_t id) const {
    return musicsDirectory() / songFileName(id, ".mp3");
}

std::filesystem::path ContentCache::previewFile(std::int32_t id) const {
    return previewDirectory() / songFileName(id, ".mp3");
}

std::filesystem::path ContentCache::metadataFile(std::int32_t id) const {
    return metadataDirectory() / songFileName(id, ".txt");
}

bool ContentCache::hasSongFiles(std::int32_t id) const {
    return regularFile(musicFile(id)) && regularFile(metadataFile(id)) && regularFile(previewFile(id));
}

std::filesystem::path ContentCache::stagingOf(const std::filesystem::path& file) {
    std::filesystem::path staging = file;
    // Appended, not swapped for the extension: "12.mp3" becomes "12.mp3.download".
    staging += ".download";
    return staging;
}

bool ContentCache::isSafeName(std::string_view name) {
    if (name.empty() || name.size() > kLongestCategoryName) return false;
    // No dot or slash passes, so a safe name cannot step out of its folder.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::string ContentCache::categoryCoverName(std::string_view categoryId) {
    // The prefix keeps category "7" ("cat_7.jpg") apart from song 7 ("7.jpg") in the shared images
    // folder.
    if (isSafeName(categoryId)) return "cat_" + std::string(categoryId);
    return "cat_+" + StableHash::hexOf(categoryId);
}

}  // namespace beatfall
