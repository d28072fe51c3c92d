/*
 * Opens the pause dialog over a running play and passes the player's choice on. Opening fills in
 * both scores and then pauses the play; resuming is left to PlayControl, restart and home to
 * PlayLeaving.
 */
#include "play/PauseDialogScript.h"

#include <string>

#include "economy/rules/DBUtils.h"
#include "engine/Node.h"
#include "play/PlayLeaving.h"
#include "play/rules/PlayControl.h"
#include "play/rules/PlaySession.h"
#include "shell/rules/PersianDigits.h"

namespace beatfall {
namespace {

void showNumber(Node* label, std::int64_t number) {
    if (label != nullptr && label->label) label->label->text = PersianDigits::of(number);
}

}  // namespace

bool PauseDialogScript::isPauseDialogShown() { return pauseDialog != nullptr && pauseDialog->activeInHierarchy(); }

void PauseDialogScript::onPauseRequested() {
    // Ignored while the play already stands (a dialog is open) or between steps.
    if (play == nullptr || !play->mayPause()) return;
    // Without a session the score shows as 0.
    showNumber(pauseCurrentScore, session ? session->scoreNum() : 0);
    // Looked up at each opening, so a best saved since the last pause is shown.
    showNumber(pauseMyBestScore, DBUtils::getMusicBest(songId, msl));
    if (pauseDialog != nullptr) pauseDialog->setActive(true);
    layer.show();
    play->pause();
    play->logRecordedHits();
}

// Only takes the view down; the play stays paused until it is resumed elsewhere.
void PauseDialogScript::hidePauseDialog() {
    if (pauseDialog != nullptr) pauseDialog->setActive(false);
    layer.hide();
}

void PauseDialogScript::onResumeClick() {
    // The dialog is not closed here: that takes a call to hidePauseDialog().
    if (play != nullptr) play->onResumeClick();
}

void PauseDialogScript::onRestartClickInPause() {
    if (leaving != nullptr) leaving->restart();
}

void PauseDialogScript::onHomeClick() {
    if (leaving != nullptr) leaving->home();
}

}  // namespace beatfall
