/*
 * Runs the wheel as a small state machine. TurnWheel() fixes the stop angle and the reward at
 * once; advance() then only plays the way there, pays and moves to the next layout, while
 * finishNow() jumps to the same end. granted_ is shared by both paths and keeps a spin from paying
 * twice.
 */
#include "wheel/rules/FortuneWheel.h"

#include <algorithm>
#include <cmath>

#include "economy/rules/HeartUtils.h"
#include "engine/Random.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall {

// Hearts and coins alternate around the wheel. An angle that is not listed, such as -45 or a
// positive 30, falls to the default.
FortuneWheel::Reward FortuneWheel::rewardOfIntegerAngle(std::int32_t angle) {
    switch (angle) {
        case -30: return {true, 4};
        case -60: return {false, 15};
        case -90: return {true, 8};
        case -120: return {false, 25};
        case -150: return {true, 6};
        case -180: return {false, 30};
        case -210: return {true, 2};
        case -240: return {false, 20};
        case -270: return {true, 15};
        case -300: return {false, 10};
        case -330: return {true, 1};
        case 0: return {false, 60};
        default: return {true, 1};
    }
}

// At -1890 the wheel is 90 degrees forward, which is 3 sectors, so -90 and 8 hearts. Rotations
// between sectors round to the nearest: 350 forward rounds to 12, the full turn, and gives 60
// coins.
FortuneWheel::Reward FortuneWheel::rewardUnderPointer(float rotation) {
    // How far the wheel has turned forward, as a whole sector of 30 degrees (360 for none).
    float forward = std::fmod(-rotation, 360.0F);
    if (forward < 0) forward += 360.0F;
    auto sectors = static_cast<std::int32_t>(std::lround(forward / 30.0F)) % 12;
    if (sectors == 0) sectors = 12;
    return rewardOfIntegerAngle(sectors == 12 ? 0 : -30 * sectors);
}

// The upper bound passed is 12 while the last index is 11, so range() must exclude it.
std::size_t FortuneWheel::pickSector(Random& random) {
    return static_cast<std::size_t>(random.range(0, static_cast<int>(kSectorAngles.size())));
}

// The input is clamped, so time past the end holds the wheel at its stop. Halfway, 0.125 * (0.5 *
// (3 - 15) + 10) = 0.5.
float FortuneWheel::easing(float x) {
    const float t = std::clamp(x, 0.0F, 1.0F);
    return std::clamp(t * t * t * (t * (6 * t - 15) + 10), 0.0F, 1.0F);
}

float FortuneWheel::rotationAt(float startAngle, float finalAngle, double elapsed) {
    return startAngle + (finalAngle - startAngle) * easing(static_cast<float>(elapsed / kSpinSeconds));
}

bool FortuneWheel::TurnWheel() {
    if (layout_ != Layout::TurnButton) return false;
    // Stored when the spin starts, not when it pays, so leaving midway still uses up the turn. A
    // spin earned by a video restarts the wait too.
    FortuneWheelTimer::updateLastWheelTurn();
    const float angle = kSectorAngles[pickSector(random_)];
    // For sector 90 the stop is -1890. fmod keeps the sign and leaves -90, which is 8 hearts.
    finalAngle_ = -(angle + kWholeTurnsDegrees);
    // The stop angle reduced the way the reward is read: -A for A below 360, 0 for 360.
    reward_ = rewardOfIntegerAngle(static_cast<std::int32_t>(std::fmod(finalAngle_, 360.0F)));
    granted_ = false;
    elapsed_ = 0;
    layout_ = Layout::Spinning;
    return true;
}

void FortuneWheel::advance(double seconds) {
    if (layout_ == Layout::TurnButton || layout_ == Layout::AdButton || layout_ == Layout::TomarrowText) return;
    elapsed_ += std::max(seconds, 0.0);
    if (layout_ == Layout::Spinning) {
        if (elapsed_ <= kSpinSeconds) {
            rotation_ = rotationAt(startAngle_, finalAngle_, elapsed_);
            return;
        }
        // Time beyond the spin's end is dropped, not carried over, so even one long frame cannot
        // skip the reveal.
        endSpin();
        layout_ = Layout::FinalHeart;
        elapsed_ = 0;
    }
    // Pays 1.1 seconds after the stop; the layout changes at 2.4. A frame that passes both does
    // both, the payment first.
    if (!granted_ && elapsed_ >= kRevealWaitSeconds + kCountSeconds) grant();
    if (elapsed_ >= kRevealWaitSeconds + kCountSeconds + kPauseSeconds) {
        // The flag is set as the offer is made, not when the video is watched: the first spin
        // leads to the offer, the next to the closing text.
        layout_ = isUsedAd_ ? Layout::TomarrowText : Layout::AdButton;
        isUsedAd_ = true;
    }
}

void FortuneWheel::finishNow() {
    if (layout_ == Layout::Spinning) endSpin();
    // granted_ starts true, so before the first spin nothing is owed and the empty reward_ is not
    // read.
    if (!granted_) grant();
    if (layout_ == Layout::Spinning || layout_ == Layout::FinalHeart) {
        layout_ = isUsedAd_ ? Layout::TomarrowText : Layout::AdButton;
        isUsedAd_ = true;
    }
}

bool FortuneWheel::videoWatched() {
    if (layout_ != Layout::AdButton) return false;
    layout_ = Layout::TurnButton;
    return true;
}

// Rounds down, so the full amount appears only when the count ends. For 15 coins, 0.6 seconds
// after the stop is half the count: 7.5 shows as "+7".
std::string FortuneWheel::counterText() const {
    if (!reward_ || layout_ == Layout::Spinning) return "0";
    if (granted_ && layout_ != Layout::FinalHeart) return "+" + std::to_string(reward_->amount);
    const double counted = std::clamp(elapsed_ - kRevealWaitSeconds, 0.0, kCountSeconds) / kCountSeconds;
    if (elapsed_ < kRevealWaitSeconds) return "0";
    return "+" + std::to_string(static_cast<std::int64_t>(std::floor(reward_->amount * counted)));
}

void FortuneWheel::endSpin() {
    rotation_ = finalAngle_;
    // Reduces the start of the next spin to within one turn, -1890 to -90, which looks the same.
    // Without it, a next stop at -1830 would be only 60 degrees away, and backwards.
    startAngle_ = std::fmod(finalAngle_, 360.0F);
}

// Needs reward_ to be set. Callers test granted_ first, since this pays each time it is called.
void FortuneWheel::grant() {
    granted_ = true;
    if (reward_->isHeart) {
        HeartUtils::increaseHeart(reward_->amount);
    } else {
        HeartUtils::increaseCoin(reward_->amount);
    }
}

}  // namespace beatfall
