#pragma once

#include <functional>

#include "engine/Sequence.h"
#include "game/PlayRequest.h"

namespace beatfall {

// The ways between the game's screens, for the parts that must leave their screen (a dialog's "menu" button, the
// back key over the results) without knowing how screens are loaded or what the next one needs.
class Navigator {
public:
    virtual ~Navigator() = default;

    // Hands the request to the play screen and opens it.
    virtual void openPlay(const PlayRequest& request) = 0;
    // Hands the request over and loads the play screen without letting it show: once its loading has reached
    // the point where the old screen can no longer stay, `onLoaded` runs, and the screen shows `holdSeconds`
    // later. The sequence ends when the screen shows or its load failed.
    virtual Sequence openPlayHeld(const PlayRequest& request, double holdSeconds, std::function<void()> onLoaded) = 0;
    // Opens the menu; where the program has none, says so and stays.
    virtual void openMenu() = 0;
};

}  // namespace beatfall
