#pragma once

#include <string>

namespace beatfall {

// A rewarded-video button under the shared cap (the main page's reward, the store's free coins and free heart, a
// locked song's video): whether it may be pressed and the countdown it shows otherwise. The view calls frame()
// every frame with the frame's duration and checkAdTimer() when it is shown, when the game comes back to the
// foreground and right after a capped reward. Every tap asks the cap again, so a button never offers a video the
// cap refuses (another button may have used the cap meanwhile) nor stays locked once the cap lets one through.
class CappedVideoButton {
public:
    enum class Frame { Ready, CountingDown, BecameReady };

    void checkAdTimer();
    // Lowers the countdown; BecameReady on the first frame it has run out, when the button's ready text returns.
    Frame frame(double seconds);
    // A tap: true when a video may be requested now; otherwise the button is locked with the cap's new wait.
    bool tap();

    bool canLoadAd() const { return canLoadAd_; }
    float adLimitRemainingTimeLeft() const { return remaining_; }
    // The countdown while locked; empty when ready.
    std::string countdownText() const;

private:
    bool canLoadAd_ = true;
    float remaining_ = -1;
};

}  // namespace beatfall
