#pragma once

#include "game/MusicItemWrapper.h"
#include "level/rules/Difficulty.h"

namespace beatfall {

// What the music list asks of the screen around it (the menu music, the play's colours, the heart dialogs), bound
// by the screen's layout.
class MusicListHooks {
public:
    virtual ~MusicListHooks() = default;

    // A preview starts: the menu music stops.
    virtual void stopMenuMusic() = 0;
    // A play opens: its colour scheme moves on.
    virtual void goToNextColor() = 0;
    // No heart to play with: the player may get one and play the song at that difficulty.
    virtual void openNoHeartDialog(const MusicItemWrapper& entry, Difficulty difficulty) = 0;
    // A song starts opening (the list's page shows its loading look), and one that did not open was given back.
    virtual void songOpening() {}
    virtual void songGivenBack() {}
};

}  // namespace beatfall
