/*
 * Answers what is on screen during a play by reading the live state of the failure, results and
 * store dialogs. The constructor looks the three up once and every query then asks them afresh, so
 * answers can change from frame to frame. Queries build on each other: a button is returned only
 * if its dialog's conditions hold and its own node is active. The dialogs are not owned and must
 * outlive this object.
 */
#include "app/AutoPlayDialogs.h"

#include "economy/HeartDialogScript.h"
#include "engine/Node.h"
#include "level/CameraScript.h"
#include "play/EndDialogScript.h"
#include "play/ErrorDialogScript.h"

namespace beatfall {
namespace {

// Active in the hierarchy means that a node under a hidden parent counts as hidden too.
bool shown(const Node* node) { return node != nullptr && node->activeInHierarchy(); }

Node* ifShown(Node* node) { return shown(node) ? node : nullptr; }

}  // namespace

// dynamic_cast yields null both for an unbound flow and for one of another type; the queries treat
// either as a dialog that is not showing.
AutoPlayDialogs::AutoPlayDialogs(const CameraScript& camera)
    : failure_(dynamic_cast<ErrorDialogScript*>(camera.failureFlow)),
      results_(dynamic_cast<EndDialogScript*>(camera.endOfPlayFlow)),
      store_(dynamic_cast<HeartDialogScript*>(camera.heartPanelFlow)) {}

bool AutoPlayDialogs::failureShown() const { return failure_ != nullptr && failure_->isShown(); }

bool AutoPlayDialogs::failureButtonsShown() const { return failureShown() && shown(failure_->bottunPanel); }

Node* AutoPlayDialogs::coinsButton() const {
    return failureButtonsShown() ? ifShown(failure_->resumeButtonpanel) : nullptr;
}

Node* AutoPlayDialogs::videoButton() const {
    // Withheld while the video is loading, even if the button's own node is active.
    return failureButtonsShown() && !videoBusy() ? ifShown(failure_->videoResumeButtonpanel) : nullptr;
}

Node* AutoPlayDialogs::endGameButton() const {
    return failureButtonsShown() ? ifShown(failure_->endGameButton) : nullptr;
}

bool AutoPlayDialogs::videoBusy() const { return failure_ != nullptr && shown(failure_->loadingOfErrorDialogVideoBtn); }

bool AutoPlayDialogs::storeShown() const { return store_ != nullptr && store_->isOpen(); }

Node* AutoPlayDialogs::storeBackButton() const { return storeShown() ? ifShown(store_->backItem) : nullptr; }

bool AutoPlayDialogs::resultsShown() const { return results_ != nullptr && results_->isEndDialogShown(); }

bool AutoPlayDialogs::countUpFinished() const { return resultsShown() && results_->isCountUpFinished(); }

Node* AutoPlayDialogs::giftButton() const {
    return countUpFinished() ? ifShown(results_->giftPanel_getPanel) : nullptr;
}

bool AutoPlayDialogs::giftCollected() const {
    // Either panel is enough, and resultsShown() is not consulted.
    return results_ != nullptr && (shown(results_->giftPanel_rewardPanel) || shown(results_->secondLevelDataPanel));
}

}  // namespace beatfall
