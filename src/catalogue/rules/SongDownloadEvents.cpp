/*
 * Keeps one Notification per song id and hands the event to listeners through telling_, which each
 * subscribed wrapper reads as it runs.
 */
#include "catalogue/rules/SongDownloadEvents.h"

namespace beatfall {

Notification::Subscription SongDownloadEvents::subscribe(std::int32_t songId, Listener listener) {
    return bySong_[songId].subscribe([this, listener = std::move(listener)] { listener(telling_); });
}

void SongDownloadEvents::notify(std::int32_t songId, Event event) {
    const auto found = bySong_.find(songId);
    if (found == bySong_.end()) return;
    // Put back after the round, so that when a listener calls notify() itself, the outer round's
    // remaining listeners still get their own event.
    const Event outer = telling_;
    telling_ = event;
    found->second.notify();
    telling_ = outer;
}

std::size_t SongDownloadEvents::listenerCount(std::int32_t songId) const {
    const auto found = bySong_.find(songId);
    return found == bySong_.end() ? 0 : found->second.subscriberCount();
}

}  // namespace beatfall
