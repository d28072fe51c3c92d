#pragma once

namespace beatfall {

class CameraScript;
class EndDialogScript;
class ErrorDialogScript;
class Node;
class HeartDialogScript;

// The dialogs of a play screen as an automatic player reads them: which is open, which of their buttons a player
// could tap now. Found through the hand-overs the screen's layout bound on the play controller; a play screen
// without one of them reads as never showing it.
class AutoPlayDialogs {
public:
    explicit AutoPlayDialogs(const CameraScript& camera);

    bool failureShown() const;
    // The failure dialog's buttons come up a moment after the dialog.
    bool failureButtonsShown() const;
    // The failure dialog's buttons while they can be tapped; null when hidden.
    Node* coinsButton() const;
    Node* videoButton() const;
    Node* endGameButton() const;
    // The video button waits for its video (loading, or the video playing).
    bool videoBusy() const;
    // The store over the play (a resume the coins do not pay opens it), and its back button while it shows.
    bool storeShown() const;
    Node* storeBackButton() const;

    bool resultsShown() const;
    bool countUpFinished() const;
    Node* giftButton() const;
    bool giftCollected() const;

private:
    ErrorDialogScript* failure_;
    EndDialogScript* results_;
    HeartDialogScript* store_;
};

}  // namespace beatfall
