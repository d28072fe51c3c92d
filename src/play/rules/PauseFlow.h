#pragma once

namespace beatfall {

// The pause dialog as the play controller sees it: the controller decides when the play is paused or resumed,
// the dialog decides how that looks.
class PauseFlow {
public:
    virtual ~PauseFlow() = default;

    virtual bool isPauseDialogShown() = 0;
    // The pause button's work: show the pause dialog and halt the play.
    virtual void onPauseRequested() = 0;
    // Resuming from the pause dialog: hide it, the dialogs layer and the heart dialog.
    virtual void hidePauseDialog() = 0;
};

}  // namespace beatfall
