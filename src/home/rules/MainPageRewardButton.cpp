/*
 * Decides what the rewarded video button offers, coins or a heart, and pays it out; the cap
 * decides when a video may load.
 */
#include "home/rules/MainPageRewardButton.h"

#include "ads/rules/AdFrequencyCap.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Random.h"

namespace beatfall {

MainPageRewardButton::MainPageRewardButton(Random& random) : random_(random) { updateReardedText(); }

void MainPageRewardButton::updateReardedText() { isCoinRewarded_ = random_.range(0, 2) == 0; }

std::string MainPageRewardButton::text() const {
    if (!cap_.canLoadAd()) return cap_.countdownText();
    return isCoinRewarded_ ? kCoinOffer : kHeartOffer;
}

void MainPageRewardButton::frame(double seconds) {
    // The offer is drawn anew when a wait ends, not every frame, so it holds still while shown.
    if (cap_.frame(seconds) == CappedVideoButton::Frame::BecameReady) updateReardedText();
}

bool MainPageRewardButton::onRewardVideoClick() {
    if (loading_ || !cap_.tap()) return false;
    loading_ = true;
    return true;
}

void MainPageRewardButton::onWatched() {
    loading_ = false;
    if (isCoinRewarded_) {
        HeartUtils::increaseCoin(kCoins);
    } else {
        HeartUtils::increaseHeart(1);
    }
    AdFrequencyCap::increaseAdCount();
    // Comes after the count is raised, so the cap is checked against this video too.
    cap_.checkAdTimer();
}

}  // namespace beatfall
