/*
 * Writes the heart and coin counts in Persian digits whenever the wallet announces a change, and
 * the recharge countdown on each update. The subscription made at start lasts until the component
 * is destroyed.
 */
#include "play/WalletBarScript.h"

#include "economy/rules/HeartRechargeTimer.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Node.h"
#include "shell/rules/PersianDigits.h"

namespace beatfall {

void WalletBarScript::start() {
    subscription_ = HeartUtils::countsChanged().subscribe([this] { refresh(); });
    // The subscription reports only later changes, so the current counts are written here.
    refresh();
}

void WalletBarScript::update() {
    // Called before the label check, so a bar without a timer label still drives the recharge.
    const HeartRechargeTimer::Countdown countdown = HeartRechargeTimer::frame();
    if (heartTimerText == nullptr) return;
    heartTimerText->setActive(countdown.shown);
    if (countdown.shown && heartTimerText->label) heartTimerText->label->text = PersianDigits::of(countdown.text);
}

void WalletBarScript::refresh() {
    if (heartCountText != nullptr && heartCountText->label) {
        heartCountText->label->text = PersianDigits::of(HeartUtils::getHeartCount());
    }
    if (coinCountText != nullptr && coinCountText->label) {
        coinCountText->label->text = PersianDigits::of(HeartUtils::getCoinCount());
    }
}

}  // namespace beatfall
