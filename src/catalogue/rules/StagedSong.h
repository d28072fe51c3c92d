#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/ContentCache.h"

namespace beatfall {

// A song's three files while its download chain puts them together: the preview and the full audio under
// staging names beside their places in the cache (the audio's kept after a cut-off, to be continued), the level
// text in memory. Once all three are checked, moveIntoPlace() puts them where the song's files live.
class StagedSong {
public:
    StagedSong(ContentCache cache, std::int32_t id);

    std::filesystem::path previewStaging() const { return ContentCache::stagingOf(cache_.previewFile(id_)); }
    std::filesystem::path audioStaging() const { return ContentCache::stagingOf(cache_.musicFile(id_)); }

    // Empty on success, otherwise why not. The audio goes first and the level file last: until the level file is
    // written whole the song's previous level still stands beside its new audio, never a half-written file.
    std::string moveIntoPlace(std::string_view levelText) const;
    // Drops the staged preview; the staged audio stays for the next chain unless `audioToo`.
    void discard(bool audioToo) const;

private:
    ContentCache cache_;
    std::int32_t id_;
};

}  // namespace beatfall
