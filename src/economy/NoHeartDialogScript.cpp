/*
 * Starts a song at once when the wallet holds a heart, and otherwise keeps the start callback
 * while the dialog waits for an answer. Going to the store or closing hides the dialog without
 * running the callback; a watched video adds a heart and then runs it. While the ad request is
 * out, a progress mark stands in for the button's caption, and each of the loader's answers puts
 * the caption back.
 */
#include "economy/NoHeartDialogScript.h"

#include "ads/rules/MyRewardedAdLoader.h"
#include "economy/HeartDialogScript.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Node.h"
#include "game/PlayerTexts.h"

namespace beatfall {

void NoHeartDialogScript::startOrAsk(StartGame startGame) {
    if (HeartUtils::hasAnyHeart()) {
        if (startGame) startGame();
        return;
    }
    show(std::move(startGame));
}

void NoHeartDialogScript::show(StartGame startGame) {
    // Replaces the callback of an earlier call; an empty one is allowed, as it is tested before it
    // is run.
    startGame_ = std::move(startGame);
    showCaption();
    if (dialog != nullptr) dialog->setActive(true);
}

void NoHeartDialogScript::onCloseClick() {
    if (dialog != nullptr) dialog->setActive(false);
}

bool NoHeartDialogScript::isShown() const { return dialog != nullptr && dialog->activeSelf(); }

void NoHeartDialogScript::onStoreButtonClick() {
    onCloseClick();
    if (store != nullptr) store->onHeartCountClick();
}

void NoHeartDialogScript::onAdButtonClick() {
    if (videoProgress != nullptr) videoProgress->setActive(true);
    if (videoCaption != nullptr) videoCaption->setActive(false);
    MyRewardedAdLoader::load(
        noHeartPlacement,
        [this] {
            showCaption();
            onCloseClick();
            // The heart must be in the wallet before the callback runs, since the song it starts
            // spends one.
            HeartUtils::increaseHeart(1);
            if (startGame_) startGame_();
        },
        [this] { showCaption(); },
        [this] {
            showCaption();
            if (toast) toast(PlayerTexts::kTryAgain);
        },
        &adOwner_);
}

void NoHeartDialogScript::showCaption() {
    if (videoProgress != nullptr) videoProgress->setActive(false);
    if (videoCaption != nullptr) videoCaption->setActive(true);
}

}  // namespace beatfall
