#pragma once

#include <functional>

#include "game/PlayRequest.h"
#include "play/rules/PlayExit.h"

namespace beatfall {

class Navigator;

// The ways out of a play screen that its dialogs share: the restart for a heart and the way home. Both act once
// per screen (PlayExit); a restart without a heart opens the store at its hearts tab and stays. A watched replay's
// restart watches it again from its start and spends nothing.
class PlayLeaving {
public:
    PlayLeaving(Navigator* navigator, PlayRequest play, std::function<void()> openHeartsTab)
        : navigator_(navigator), play_(std::move(play)), openHeartsTab_(std::move(openHeartsTab)) {}

    void restart();
    void home();

private:
    Navigator* navigator_;
    PlayRequest play_;
    std::function<void()> openHeartsTab_;
    PlayExit exit_;
};

}  // namespace beatfall
