/*
 * Two paths feed the bar: a subscription redraws the hearts and coins when the wallet changes,
 * while the countdown is polled from HeartRechargeTimer on each update. Text goes only to nodes
 * that are bound and carry a label, so a screen may leave some out.
 */
#include "play/WalletBarScript.h"

#include "economy/rules/HeartRechargeTimer.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Animator.h"
#include "engine/Node.h"
#include "game/ConfigData.h"
#include "shell/rules/PersianDigits.h"

namespace beatfall {

void WalletBarScript::start() {
    subscription_ = HeartUtils::countsChanged().subscribe([this] { refresh(); });
    if (numberOfHeartAfterOneHourText != nullptr && numberOfHeartAfterOneHourText->label) {
        numberOfHeartAfterOneHourText->label->text =
            "+" + PersianDigits::of(ConfigData::getLastConfig().numberOfHeartAfterOneHour);
    }
    // The subscription only reports later changes, so the current counts are drawn once here.
    refresh();
}

void WalletBarScript::update() {
    const HeartRechargeTimer::Countdown countdown = HeartRechargeTimer::frame();
    if (numberOfHeartAfterOneHourText != nullptr) numberOfHeartAfterOneHourText->setActive(countdown.shown);
    if (heartTimerText == nullptr) return;
    heartTimerText->setActive(countdown.shown);
    if (countdown.shown && heartTimerText->label) heartTimerText->label->text = PersianDigits::of(countdown.text);
}

void WalletBarScript::refresh() {
    const std::int32_t hearts = HeartUtils::getHeartCount();
    // Compared with the last count drawn: 5 then 4 fires the trigger, 4 then 5 does not.
    // shownHearts_ must change after this test, or no drop would be seen.
    if (hearts < shownHearts_ && heartCountPanelAnimator != nullptr) heartCountPanelAnimator->setTrigger("start");
    shownHearts_ = hearts;
    if (heartCountText != nullptr && heartCountText->label) heartCountText->label->text = PersianDigits::of(hearts);
    if (coinCountText != nullptr && coinCountText->label) {
        coinCountText->label->text = PersianDigits::of(HeartUtils::getCoinCount());
    }
}

}  // namespace beatfall
