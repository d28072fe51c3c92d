#pragma once

#include <functional>

namespace beatfall {

class PauseFlow;
class PlayControl;

// A panel over the play screen (the store) never lets the play run under it. Opened over a running play, it pauses
// the play with the pause dialog, which waits under the panel and is what the player finds when it closes. Opened
// before the first press of play (from the booster panel), it halts the screen without a dialog, and closing it
// gives the booster panel back as it was, without the wallet bar that came with the panel. Over a dialog (the play
// already stands) it changes nothing.
class PanelOverPlay {
public:
    PanelOverPlay(PlayControl& play, PauseFlow* pause, std::function<void()> hideWalletBar)
        : play_(play), pause_(pause), hideWalletBar_(std::move(hideWalletBar)) {}

    void covered();
    void uncovered();

private:
    PlayControl& play_;
    PauseFlow* pause_;
    std::function<void()> hideWalletBar_;
    // The panel itself halted the play, so its closing lets it go again.
    bool haltedByPanel_ = false;
};

}  // namespace beatfall
