#pragma once

#include <cstdint>
#include <filesystem>

#include "catalogue/rules/SongDownloadEvents.h"
#include "game/MusicItemWrapper.h"
#include "game/Notification.h"

namespace beatfall {

// What a song row needs of the content client: start a song's download chain, read its progress and whether it
// runs, find and fetch its cover, and hear what happens to that song. The content client implements it.
class SongDownloads {
public:
    virtual ~SongDownloads() = default;

    // Starts the song's chain (level file, preview, audio); a song whose chain runs is not started again.
    virtual void startDownload(const MusicItemWrapper& entry) = 0;
    // MusicItemWrapper::kProgressIdle (idle or failed), 0 to 1 while the chain runs, kProgressFinished when done.
    virtual float progress(std::int32_t songId) const = 0;
    virtual bool isRunning(std::int32_t songId) const = 0;
    // Where the song's cover is cached (it may not be there yet).
    virtual std::filesystem::path coverPath(std::int32_t songId) const = 0;
    // What the cache holds at coverPath: nothing, a whole picture, or a file that is not one. Each file is read
    // once; a cover fetched or found whole stays known as whole.
    enum class CachedCover { Missing, Whole, Broken };
    virtual CachedCover cachedCover(std::int32_t songId) = 0;
    // Fetches the cover into coverPath; answers with CoverReady (a whole picture) or CoverFailed.
    virtual void fetchCover(std::int32_t songId) = 0;
    [[nodiscard]] virtual Notification::Subscription subscribe(std::int32_t songId,
                                                               SongDownloadEvents::Listener listener) = 0;
};

}  // namespace beatfall
