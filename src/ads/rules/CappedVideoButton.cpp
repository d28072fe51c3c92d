/*
 * Keeps a local copy of the cap's wait, which checkAdTimer and tap refresh and frame counts down.
 */
#include "ads/rules/CappedVideoButton.h"

#include "ads/rules/AdFrequencyCap.h"
#include "game/CountdownText.h"

namespace beatfall {

void CappedVideoButton::checkAdTimer() {
    remaining_ = AdFrequencyCap::canLoadAd();
    // When the cap allows a video, the lock stays on until the next frame, which lifts it and
    // reports BecameReady.
    if (remaining_ > 0) canLoadAd_ = false;
}

CappedVideoButton::Frame CappedVideoButton::frame(double seconds) {
    if (remaining_ >= 0) {
        remaining_ -= static_cast<float>(seconds);
        if (remaining_ >= 0) return Frame::CountingDown;
    }
    if (canLoadAd_) return Frame::Ready;
    canLoadAd_ = true;
    return Frame::BecameReady;
}

bool CappedVideoButton::tap() {
    remaining_ = AdFrequencyCap::canLoadAd();
    canLoadAd_ = remaining_ <= 0;
    return canLoadAd_;
}

std::string CappedVideoButton::countdownText() const {
    return canLoadAd_ || remaining_ < 0 ? std::string() : CountdownText::of(remaining_);
}

}  // namespace beatfall
