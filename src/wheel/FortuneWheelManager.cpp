/*
 * Connects the wheel's rules to its nodes. Player actions and frames go to the FortuneWheel, and
 * mirror() then copies its state to the view, so the nodes hold no state of their own that the
 * rules depend on. The wheel is created on first need, which lets show() or TurnWheel() come
 * before start(). A rewarded video leads back to the spin button through the callbacks given in
 * showAd().
 */
#include "wheel/FortuneWheelManager.h"

#include <cmath>
#include <numbers>

#include "ads/rules/MyRewardedAdLoader.h"
#include "engine/Node.h"
#include "engine/runtime/Engine.h"
#include "game/GameContext.h"
#include "game/PersianDigits.h"
#include "game/PlayerTexts.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall {
namespace {

void setShown(Node* node, bool shown) {
    if (node != nullptr) node->setActive(shown);
}

void write(Node* node, const std::string& text) {
    if (node != nullptr && node->label) node->label->text = PersianDigits::of(text);
}

}  // namespace

void FortuneWheelManager::start() { ensureWheel(); }

// The wheel is made once and kept, and with it the memory that its video spin was used. It holds a
// reference to the context's random source, which must outlive it.
void FortuneWheelManager::ensureWheel() {
    if (wheel_ != nullptr) return;
    wheel_ = std::make_unique<FortuneWheel>(*GameContext::current().random);
    mirror();
}

bool FortuneWheelManager::showIfNeeded() {
    if (!FortuneWheelTimer::isFreeSpinDue()) return false;
    show();
    return true;
}

void FortuneWheelManager::show() {
    // Laid out before its first frame, so the wheel never shows a frame of the wrong buttons.
    ensureWheel();
    // Needed even after ensureWheel(), which mirrors only when it creates the wheel.
    mirror();
    setShown(rootView, true);
}

void FortuneWheelManager::hide() {
    // Comes before hiding, so a reward still owed is paid and the next show does not resume a
    // half-finished spin.
    finishNow();
    setShown(rootView, false);
}

bool FortuneWheelManager::isShown() const { return rootView != nullptr && rootView->activeInHierarchy(); }

float FortuneWheelManager::getRemainingTimeInSecond() const { return FortuneWheelTimer::getRemainingTimeInSecond(); }

void FortuneWheelManager::TurnWheel() {
    ensureWheel();
    if (!wheel_->TurnWheel()) return;
    // Called after the wheel has stored the time of this turn, so a listener that reads the timer
    // gets the new wait. A refused turn does not reach it.
    if (checkWheelTimer) checkWheelTimer();
    mirror();
}

void FortuneWheelManager::showAd() {
    if (wheel_ == nullptr || wheel_->layout() != FortuneWheel::Layout::AdButton || adLoading_) return;
    // Set before load(), which may report an error before it returns. Set afterwards, the flag
    // would stay true and block each later request.
    adLoading_ = true;
    write(adTitle, kAdLoading);
    setButtonLook(adButton, false);
    MyRewardedAdLoader::load(
        fortuneWheelPlacement,
        [this] {
            restoreAdButton(kAdTitle);
            // Brings the spin button back; mirror() then swaps it in for the ad button.
            wheel_->videoWatched();
            mirror();
        },
        [this] { restoreAdButton(kAdTitle); }, [this] { restoreAdButton(PlayerTexts::kTryAgain); }, &adOwner_);
}

void FortuneWheelManager::restoreAdButton(const char* title) {
    adLoading_ = false;
    write(adTitle, title);
    setButtonLook(adButton, true);
}

void FortuneWheelManager::update() {
    if (wheel_ == nullptr) return;
    if (engine().input().backPressed() && isShown()) {
        hide();
        // hide() has already settled and mirrored the wheel, so this frame must not advance it
        // again.
        return;
    }
    // The wheel turns on the player's clock: a stalled frame is capped like every animation.
    wheel_->advance(engine().time().frameTime());
    mirror();
}

void FortuneWheelManager::finishNow() {
    if (wheel_ == nullptr) return;
    wheel_->finishNow();
    mirror();
}

// Dims through alpha alone, so the button keeps its own colour.
void FortuneWheelManager::setButtonLook(Node* button, bool enabled) {
    if (button == nullptr) return;
    if (button->button) button->button->interactable = enabled;
    if (button->sprite) button->sprite->color = button->sprite->color.withAlpha(enabled ? 1.0F : 0.5F);
}

// Needs wheel_ to exist. It may run at any time and as often as wanted, because it sets the nodes
// from the wheel's present state. While spinning, the spin button stays visible but dimmed and
// takes no taps.
void FortuneWheelManager::mirror() {
    using Layout = FortuneWheel::Layout;
    const Layout layout = wheel_->layout();
    const bool spinning = layout == Layout::Spinning;
    setShown(TurnButton, layout == Layout::TurnButton || spinning);
    setButtonLook(TurnButton, !spinning);
    setShown(adButton, layout == Layout::AdButton);
    // The offer's own words when it comes; afterwards its label says what its last request gave.
    if (layout == Layout::AdButton && shownLayout_ != Layout::AdButton) write(adTitle, kAdTitle);
    // Updated after the comparison above; otherwise the label would be rewritten each frame and
    // lose its loading or retry text.
    shownLayout_ = layout;
    setShown(tomarrowText, layout == Layout::TomarrowText);
    setShown(finalHeart, layout == Layout::FinalHeart);
    if (layout == Layout::FinalHeart) {
        if (const auto reward = wheel_->reward(); reward && finalHeartIcon != nullptr) {
            finalHeartIcon->sprite = reward->isHeart ? heart : coin;
        }
        write(finalHeartText, wheel_->counterText());
    }
    const float rotation = wheel_->rotation();
    if (Circle != nullptr) Circle->rotation = rotation;
    for (const Turning& piece : turning) {
        // The added 90 degrees put angle 0 on the positive y axis, where the pointer is. A piece
        // at 30 with the wheel at -30 gives 90 degrees, so its position is (0, radius).
        const float degrees = 90.0F + piece.angle + rotation;
        const float radians = degrees * std::numbers::pi_v<float> / 180.0F;
        piece.node->position = {piece.radius * std::cos(radians), piece.radius * std::sin(radians)};
        piece.node->rotation = piece.angle + rotation + piece.turn;
    }
}

}  // namespace beatfall
