#pragma once

#include <functional>
#include <string>

namespace beatfall {

// What the ad network reports about one rewarded-video request. Both run on the main thread.
struct RewardedVideoListener {
    // The video of `placementId` closed; `rewarded` is true only when it was watched to the end. The game's loader
    // calls its onAdClosed here and, when rewarded, its onFinishSuccessfully after it; an early close gets the
    // "watch to the end" toast instead.
    std::function<void(const std::string& placementId, bool rewarded)> onClosed;
    // No video of the placement was ready at the moment of the request.
    std::function<void()> onError;
};

// The ad network's rewarded videos. Placements are the ad network's ids (settings).
class RewardedVideoService {
public:
    virtual ~RewardedVideoService() = default;

    // Starts fetching a video for the placement in the background and returns at once; a ready video is kept.
    virtual void prepare(const std::string& placementId) = 0;
    // Exactly one of two things happens: a ready video of the placement starts playing full-screen and
    // `onClosed` follows when it closes, or `onError` is called before request returns. Nothing is retried: a
    // video that becomes ready later plays on a later request.
    virtual void request(const std::string& placementId, RewardedVideoListener listener) = 0;
};

}  // namespace beatfall
