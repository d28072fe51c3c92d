/*
 * Bridges the download helper and the list's rows: each helper notification is retold through
 * events_ under its song id, so a row hears only the song it subscribed to. Covers take a second
 * path, in which fetchCover starts a coroutine that downloads, checks and then reports the picture
 * through the same events. coversComing_ keeps one fetch per song, and wholeCovers_ remembers
 * files already found complete.
 */
#include "catalogue/ListSongDownloads.h"

#include <exception>
#include <system_error>

#include "catalogue/DownloadHelper.h"
#include "engine/ImageFileCheck.h"
#include "engine/Log.h"
#include "engine/net/WebClient.h"
#include "engine/runtime/Engine.h"
#include "game/ContentCache.h"
#include "game/ImportedSongIds.h"

namespace beatfall {

// The three handlers capture this, so their subscriptions are members and onDestroy cancels them.
ListSongDownloads::ListSongDownloads(DownloadHelper* helper) : helper_(helper) {
    if (helper_ == nullptr) return;
    using Event = SongDownloadEvents::Event;
    progressSubscription_ = helper_->onDownloadProgressChanged().subscribe(
        [this](const MusicItemWrapper& entry) { events_.notify(entry.id, Event::Progress); });
    successSubscription_ = helper_->onDownloadSuccess().subscribe(
        [this](const MusicItemWrapper& entry) { events_.notify(entry.id, Event::Success); });
    failSubscription_ = helper_->onDownloadFail().subscribe(
        [this](const MusicItemWrapper& entry) { events_.notify(entry.id, Event::Fail); });
}

void ListSongDownloads::startDownload(const MusicItemWrapper& entry) {
    if (helper_ == nullptr) {
        // Only the log tells of this: no Fail event goes out, so a row's state does not change.
        Log::warning("no content client: song ", entry.id, " cannot be downloaded");
        return;
    }
    // The helper tells the chain's first progress (0) itself; a chain already running is left alone.
    helper_->startDownloadFullLevelData(entry);
}

float ListSongDownloads::progress(std::int32_t songId) const {
    const MusicItemWrapper* running = helper_ != nullptr ? helper_->downloadOf(songId) : nullptr;
    return running != nullptr ? running->getDownloadProgress() : MusicItemWrapper::kProgressIdle;
}

bool ListSongDownloads::isRunning(std::int32_t songId) const {
    return helper_ != nullptr && helper_->isDownloading(songId);
}

// An empty path means there is no cover folder; cachedCover then answers Missing and fetchCover
// does nothing.
std::filesystem::path ListSongDownloads::coverPath(std::int32_t songId) const {
    try {
        return ContentCache::onDevice().coverFile(songId);
    } catch (const std::exception& error) {
        Log::warning("no cover folder: ", error.what());
        return {};
    }
}

// Only Whole is remembered, sparing later bindings the file read. Missing and Broken are looked up
// again each time, because a fetch may change them.
SongDownloads::CachedCover ListSongDownloads::cachedCover(std::int32_t songId) {
    if (wholeCovers_.contains(songId)) return CachedCover::Whole;
    const std::filesystem::path file = coverPath(songId);
    std::error_code error;
    if (file.empty() || !std::filesystem::exists(file, error)) return CachedCover::Missing;
    if (!ImageFileCheck::isComplete(file)) return CachedCover::Broken;
    wholeCovers_.insert(songId);
    return CachedCover::Whole;
}

void ListSongDownloads::fetchCover(std::int32_t songId) {
    // Rows asking for a cover already on its way start nothing new; the running fetch's event
    // reaches every subscriber of that song.
    if (helper_ == nullptr || songId <= 0 || coversComing_.contains(songId)) return;
    // A song the player imported has no cover on any server: its row keeps the placeholder.
    if (ImportedSongIds::isImported(songId)) {
        events_.notify(songId, SongDownloadEvents::Event::CoverFailed);
        return;
    }
    std::filesystem::path file = coverPath(songId);
    if (file.empty()) return;
    // Marked before the coroutine starts, because the coroutine erases the mark itself, even when
    // it finds no address.
    coversComing_.insert(songId);
    startSequence(fetchCoverFile(songId, std::move(file)));
}

Notification::Subscription ListSongDownloads::subscribe(std::int32_t songId, SongDownloadEvents::Listener listener) {
    return events_.subscribe(songId, std::move(listener));
}

void ListSongDownloads::onDestroy() {
    progressSubscription_.cancel();
    successSubscription_.cancel();
    failSubscription_.cancel();
}

// Straight into the cache under a temporary name, renamed over the cover only when the whole body came, and kept
// only when it is a whole picture: a cut-off, refused or wrong answer leaves nothing behind.
Sequence ListSongDownloads::fetchCoverFile(std::int32_t songId, std::filesystem::path file) {
    std::string why;
    const std::optional<std::string> address = helper_->addresses().follow(helper_->addresses().songCover(songId), why);
    if (!address) {
        Log::warning("cover of song ", songId, ": ", why);
        coversComing_.erase(songId);
        events_.notify(songId, SongDownloadEvents::Event::CoverFailed);
        co_return;
    }
    while (!takeTurn(coverStarts_)) co_await nextFrame();
    const WebRequest request =
        engine().web().getToCache(*address, file, DownloadHelper::kListTimeouts, DownloadHelper::kMaxCoverBytes);
    co_await request;
    while (!takeTurn(coverChecks_)) co_await nextFrame();
    // The mark covers both waits and the request. It goes before the events below, so a listener
    // that answers one with fetchCover is not turned away.
    coversComing_.erase(songId);
    // A web page or a cut-off picture under the cover's name is no cover: it would be fetched again and again.
    if (!request.result().ok() || !ImageFileCheck::isComplete(file)) {
        if (request.result().ok()) Log::warning("the cover of song ", songId, " is not a whole picture; dropped");
        std::error_code error;
        std::filesystem::remove(file, error);
        events_.notify(songId, SongDownloadEvents::Event::CoverFailed);
        co_return;
    }
    // Must precede the event: a row answers CoverReady by asking cachedCover, which then says
    // Whole without reading the file.
    wholeCovers_.insert(songId);
    events_.notify(songId, SongDownloadEvents::Event::CoverReady);
}

// Callers retry each frame until they get a turn: with a limit of 3, eight waiting covers pass as
// three, three and two over three frames. Starts and checks count in separate shares, so neither
// uses up the other's turns.
bool ListSongDownloads::takeTurn(FrameShare& share) const {
    const std::uint64_t frame = engine().time().frameCount();
    if (frame != share.frame) share = {frame, 0};
    if (share.taken >= kCoversPerFrame) return false;
    ++share.taken;
    return true;
}

}  // namespace beatfall
