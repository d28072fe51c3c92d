/*
 * Guards the free item against a second request while one is loading, and pays for a watched
 * video.
 */
#include "ads/rules/StoreFreeVideo.h"

#include "ads/rules/AdFrequencyCap.h"
#include "economy/rules/HeartUtils.h"

namespace beatfall {

bool StoreFreeVideo::tap() {
    // The loading check comes first, so a tap during a request does not ask the cap.
    if (loading_ || !cap_.tap()) return false;
    loading_ = true;
    return true;
}

std::string StoreFreeVideo::onWatched() {
    loading_ = false;
    std::string message;
    if (reward_ == Reward::Coins) {
        HeartUtils::increaseCoin(kCoins, false);
        message = std::to_string(kCoins) + " سکه اضافه شد";
    } else {
        HeartUtils::increaseHeart(1);
        message = "1 قلب اضافه شد";
    }
    // Counted before the cap is asked again, so the new wait includes this video.
    AdFrequencyCap::increaseAdCount();
    cap_.checkAdTimer();
    return message;
}

std::string StoreFreeVideo::buttonText() const { return cap_.canLoadAd() ? "رایگان" : cap_.countdownText(); }

}  // namespace beatfall
