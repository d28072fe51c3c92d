#pragma once

#include <functional>
#include <string>

namespace beatfall {

// The one way the play asks for a rewarded video, on the main thread. At the close `onAdClosed` runs, and then, only
// when the video was watched to its end, `onFinishSuccessfully`; `onError` when none could be shown. A request
// answers once, and a request whose owner is gone by then runs nothing.
class RewardedVideoOffer {
public:
    virtual ~RewardedVideoOffer() = default;

    virtual void load(const std::string& placement, std::function<void()> onFinishSuccessfully,
                      std::function<void()> onAdClosed, std::function<void()> onError) = 0;
};

}  // namespace beatfall
