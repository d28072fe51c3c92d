#pragma once

#include "game/PlayRequest.h"

namespace beatfall {

// The request the play screen was opened with, kept in the game context between screens: whoever opens the play
// screen sets it just before loading it (the restart opens it again), and the play controller, the screen's layout
// and the field's measures read the level, its song and its difficulty from it.
class CurrentPlay {
public:
    static void set(const PlayRequest& request);
    static const PlayRequest& request();
    // The level and its song are let go once the play screen has closed; the rest stays for the next opening.
    static void unloadSong();
    // The level in place, for the play controller that shifts the tutorial's notes in it.
    static MusicItem& level();
};

}  // namespace beatfall
