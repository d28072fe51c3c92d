#pragma once

#include <cstdint>
#include <filesystem>
#include <set>

#include "catalogue/rules/SongDownloads.h"
#include "engine/Component.h"
#include "game/Notification.h"

namespace beatfall {

class DownloadHelper;

// The music list's rows' view of the content client: the DownloadHelper's chains and notifications, told to the
// rows by song id, and the songs' covers, fetched into the cache. On the list's node: its cover fetches end with
// the list, while the chains it starts run on in the helper. Without a helper (none was made) nothing downloads.
class ListSongDownloads : public Component, public SongDownloads {
public:
    explicit ListSongDownloads(DownloadHelper* helper);

    void startDownload(const MusicItemWrapper& entry) override;
    float progress(std::int32_t songId) const override;
    bool isRunning(std::int32_t songId) const override;
    std::filesystem::path coverPath(std::int32_t songId) const override;
    CachedCover cachedCover(std::int32_t songId) override;
    void fetchCover(std::int32_t songId) override;
    Notification::Subscription subscribe(std::int32_t songId, SongDownloadEvents::Listener listener) override;

    // The whole list hears every song's events (a success changes its count).
    SongDownloadEvents& events() { return events_; }

    void onDestroy() override;

private:
    // How many covers are asked for, and how many fetched ones are read and shown, in one frame: the first rows
    // ask for theirs together, and each whole picture costs a fraction of a millisecond to copy and to read.
    static constexpr int kCoversPerFrame = 3;
    struct FrameShare {
        std::uint64_t frame = 0;
        int taken = 0;
    };

    Sequence fetchCoverFile(std::int32_t songId, std::filesystem::path file);
    // Whether this frame's share has room for one more cover under kCoversPerFrame (and takes it).
    bool takeTurn(FrameShare& share) const;

    DownloadHelper* helper_;
    SongDownloadEvents events_;
    Notification::Subscription progressSubscription_;
    Notification::Subscription successSubscription_;
    Notification::Subscription failSubscription_;
    std::set<std::int32_t> coversComing_;
    std::set<std::int32_t> wholeCovers_;
    FrameShare coverStarts_;
    FrameShare coverChecks_;
};

}  // namespace beatfall
