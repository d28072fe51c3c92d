#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "game/Notification.h"

namespace beatfall {

// What happens to one song's downloads, told to the rows that show that song. Rows are recycled and screens
// destroyed while downloads run, so a row joins for the song it shows and its subscription leaves when it is
// rebound or destroyed; the content client keeps its own copies of the entries and tells by song id.
class SongDownloadEvents {
public:
    enum class Event {
        Progress,     // the chain moved on (progress by song id)
        Success,      // all the song's files are in place
        Fail,         // the chain stopped; the previous files are kept
        CoverReady,   // the cover file was fetched
        CoverFailed,  // the cover could not be fetched; nothing partial is left
    };
    using Listener = std::function<void(Event)>;

    [[nodiscard]] Notification::Subscription subscribe(std::int32_t songId, Listener listener);
    // Calls the song's listeners, in the order they joined.
    void notify(std::int32_t songId, Event event);
    std::size_t listenerCount(std::int32_t songId) const;

private:
    std::unordered_map<std::int32_t, Notification> bySong_;
    // The event being told: a Notification carries none. Kept per call, so a listener may tell another.
    Event telling_ = Event::Progress;
};

}  // namespace beatfall
