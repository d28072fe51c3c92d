#pragma once

#include "app/AutoPlayResult.h"
#include "play/rules/Replay.h"

namespace beatfall {

// What an automatic play has come to, as whoever waits on it reads it: shared with the player, because the play
// screen (and the player on it) is destroyed when a play that earned nothing goes on to the menu, while the
// caller is still waiting for it to be through.
struct AutoPlayWatch {
    bool finished = false;
    bool through = false;
    // The player and its screen are gone; nothing changes any more.
    bool gone = false;
    // The play's own figures (score, reward level, errors, misses, steps, failures, resumes) as last seen; the
    // wallet and the stored best are read from the stores (AutoPlayer::addStoredFigures).
    AutoPlayResult result;
    // The replay of the play as it stood when the play was over.
    Replay replay;
};

}  // namespace beatfall
