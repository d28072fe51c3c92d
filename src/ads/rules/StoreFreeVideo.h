#pragma once

#include <cstdint>
#include <string>

#include "ads/rules/CappedVideoButton.h"

namespace beatfall {

// The store's free item of the coins tab (20 coins) or of the hearts tab (one heart): a video under the shared
// cap. Its button reads "رایگان" when it may be watched and the cap's countdown otherwise; a watched video pays,
// counts against the cap and asks the cap again.
class StoreFreeVideo {
public:
    enum class Reward { Coins, Heart };
    static constexpr std::int32_t kCoins = 20;

    explicit StoreFreeVideo(Reward reward) : reward_(reward) {}

    void checkAdTimer() { cap_.checkAdTimer(); }
    // True on the frame the countdown ends: the tab sets its items up again.
    bool frame(double seconds) { return cap_.frame(seconds) == CappedVideoButton::Frame::BecameReady; }
    // A tap: true when the tab should request the video now (the item shows its busy look until an answer).
    bool tap();
    // Watched to the end: the reward is given (coins without an analytics event) and the message to show returned.
    std::string onWatched();
    void onClosed() { loading_ = false; }
    void onNoVideo() { loading_ = false; }

    std::string buttonText() const;
    bool isLoading() const { return loading_; }
    const CappedVideoButton& cap() const { return cap_; }

private:
    Reward reward_;
    CappedVideoButton cap_;
    bool loading_ = false;
};

}  // namespace beatfall
