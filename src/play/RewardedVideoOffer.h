#pragma once

#include <functional>
#include <string>

namespace beatfall {

// The one way the play asks for a rewarded video. Exactly one of the callbacks of a request runs, once, on the main
// thread: the video was watched to its end, it was closed before, or none could be shown. A request whose owner is
// gone by then runs none.
class RewardedVideoOffer {
public:
    virtual ~RewardedVideoOffer() = default;

    virtual void load(const std::string& placement, std::function<void()> onFinishSuccessfully,
                      std::function<void()> onAdClosed, std::function<void()> onError) = 0;
};

}  // namespace beatfall
