#pragma once

#include <cstdint>
#include <string>

#include "ads/rules/CappedVideoButton.h"

namespace beatfall {

class Random;

// The main page's reward button: a video for 20 coins or one heart (drawn with equal chance when the page is made
// and each time the cap countdown ends), under the shared cap. Ready (its offer) -> loading (the spinner) -> ready,
// or -> counting down (the cap) -> ready with a newly drawn offer.
class MainPageRewardButton {
public:
    static constexpr const char* kCoinOffer = "۲۰ سکه رایگان";
    static constexpr const char* kHeartOffer = "۱ قلب رایگان";
    static constexpr const char* kTryAgainToast = "لطفا دوباره تلاش کنید";
    static constexpr std::int32_t kCoins = 20;

    explicit MainPageRewardButton(Random& random);

    void updateReardedText();
    bool isCoinRewarded() const { return isCoinRewarded_; }
    // The button's text: the countdown while capped, else the offer.
    std::string text() const;
    bool isLoading() const { return loading_; }

    void checkAdTimer() { cap_.checkAdTimer(); }
    void frame(double seconds);
    // A tap: true when the view should request the video now (the button shows its spinner until an answer).
    bool onRewardVideoClick();
    // Watched to the end: the reward is given and counted against the cap.
    void onWatched();
    void onClosed() { loading_ = false; }
    void onNoVideo() { loading_ = false; }

    const CappedVideoButton& cap() const { return cap_; }

private:
    Random& random_;
    CappedVideoButton cap_;
    bool isCoinRewarded_ = true;
    bool loading_ = false;
};

}  // namespace beatfall
