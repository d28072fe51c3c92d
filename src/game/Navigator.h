#pragma once

#include "game/PlayRequest.h"

namespace beatfall {

// The ways between the game's screens, for the parts that must leave their screen (a dialog's "menu" button, the
// back key over the results) without knowing how screens are loaded or what the next one needs.
class Navigator {
public:
    virtual ~Navigator() = default;

    // Hands the request to the play screen and opens it.
    virtual void openPlay(const PlayRequest& request) = 0;
    // Opens the menu; where the program has none, says so and stays.
    virtual void openMenu() = 0;
};

}  // namespace beatfall
