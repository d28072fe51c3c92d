#pragma once

#include "game/PlayRequest.h"
#include "play/rules/PlayExit.h"

namespace beatfall {

class Navigator;
class WalletShortageScript;

// The ways out of a play screen that its dialogs share: the restart for a heart and the way home. Both act once
// per screen (PlayExit); a restart without a heart says so and stays.
class PlayLeaving {
public:
    PlayLeaving(Navigator* navigator, PlayRequest play, WalletShortageScript* shortage)
        : navigator_(navigator), play_(std::move(play)), shortage_(shortage) {}

    void restart();
    void home();

private:
    Navigator* navigator_;
    PlayRequest play_;
    WalletShortageScript* shortage_;
    PlayExit exit_;
};

}  // namespace beatfall
