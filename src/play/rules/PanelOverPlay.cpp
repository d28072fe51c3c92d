/*
 * haltedByPanel_ ties the two calls together: uncovered resumes only a halt that covered made
 * itself, so one owned by a dialog outlasts the panel.
 */
#include "play/rules/PanelOverPlay.h"

#include "play/rules/PauseFlow.h"
#include "play/rules/PlayControl.h"

namespace beatfall {

void PanelOverPlay::covered() {
    if (play_.isHalted()) return;
    if (play_.hasStarted() && play_.mayPause() && pause_ != nullptr) {
        pause_->onPauseRequested();
        return;
    }
    play_.pause();
    haltedByPanel_ = true;
}

void PanelOverPlay::uncovered() {
    if (!haltedByPanel_) return;
    haltedByPanel_ = false;
    play_.resumePlay();
    if (hideWalletBar_) hideWalletBar_();
}

}  // namespace beatfall
