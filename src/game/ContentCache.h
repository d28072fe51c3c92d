#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace beatfall {

// Where the downloaded content lives on the device, under the native module's private folder: song and category
// covers in "images", full audio in "musics", previews in "previews" and level files (enciphered, exactly as
// downloaded) in "musicsMetadatas", each file named by the song id. Every folder getter makes its folder when it is
// missing. A category id names its cover only when it is a safe file name; any other id gets a hashed name, so a
// server's text never chooses a path.
class ContentCache {
public:
    static constexpr const char* kImagesFolder = "images";
    static constexpr const char* kMusicsFolder = "musics";
    static constexpr const char* kPreviewsFolder = "previews";
    static constexpr const char* kMetadataFolder = "musicsMetadatas";
    static constexpr std::size_t kLongestCategoryName = 64;

    explicit ContentCache(std::filesystem::path root) : root_(std::move(root)) {}
    // Under the native module's private folder; throws NativeModuleError when it cannot be had.
    static ContentCache onDevice();

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path categoryDirectory() const { return folder(kImagesFolder); }
    std::filesystem::path coverDirectory() const { return folder(kImagesFolder); }
    std::filesystem::path musicsDirectory() const { return folder(kMusicsFolder); }
    std::filesystem::path previewDirectory() const { return folder(kPreviewsFolder); }
    std::filesystem::path metadataDirectory() const { return folder(kMetadataFolder); }

    std::filesystem::path categoryCoverFile(std::string_view categoryId) const;
    std::filesystem::path coverFile(std::int32_t id) const;
    std::filesystem::path musicFile(std::int32_t id) const;
    std::filesystem::path previewFile(std::int32_t id) const;
    std::filesystem::path metadataFile(std::int32_t id) const;
    // A song is on the device when its full audio, its level file and its preview all are.
    bool hasSongFiles(std::int32_t id) const;

    // Where a file is put together before it is moved into place: beside it, "<name>.download".
    static std::filesystem::path stagingOf(const std::filesystem::path& file);
    // [A-Za-z0-9_-]{1,64}.
    static bool isSafeName(std::string_view name);
    // "cat_" + the id when it is safe, else "cat_+" + 16 hexadecimal digits of its hash (no safe id has a "+").
    static std::string categoryCoverName(std::string_view categoryId);

private:
    std::filesystem::path folder(const char* name) const;

    std::filesystem::path root_;
};

}  // namespace beatfall
