/*
 * Counts down to the next free spin on its own copy of the remaining time: checkWheelTimer() reads
 * it from the stored turn, and frame() lowers it without reading the store again.
 */
#include "wheel/rules/WheelButtonCountdown.h"

#include "game/CountdownText.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall {

void WheelButtonCountdown::checkWheelTimer() {
    remaining_ = FortuneWheelTimer::getRemainingTimeInSecond();
    canUseWheel_ = remaining_ <= 0;
}

void WheelButtonCountdown::frame(double seconds) {
    // Below zero the count has ended, and only checkWheelTimer() can start it again.
    if (remaining_ < 0) return;
    remaining_ -= static_cast<float>(seconds);
    if (remaining_ < 0) canUseWheel_ = true;
}

std::string WheelButtonCountdown::text() const { return canUseWheel_ ? kReadyText : CountdownText::of(remaining_); }

}  // namespace beatfall
