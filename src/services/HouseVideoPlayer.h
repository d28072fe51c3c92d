#pragma once

#include <functional>
#include <string>

namespace beatfall {

// What shows the house video: the game's overlay above every screen. It reports once, on the main thread, how the
// video ended: watched to the end, or not (closed early, or the clip failed to play).
class HouseVideoPlayer {
public:
    using OnEnd = std::function<void(bool watchedToEnd)>;

    virtual ~HouseVideoPlayer() = default;

    // `failPlayback` makes the clip break off part-way, as a broken download would.
    virtual void play(const std::string& placementId, bool failPlayback, OnEnd onEnd) = 0;
    virtual bool playing() const = 0;
};

}  // namespace beatfall
