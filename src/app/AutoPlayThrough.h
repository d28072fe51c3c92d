#pragma once

#include <cstdint>

#include "app/AutoPlayResult.h"
#include "play/rules/Replay.h"

namespace beatfall {

class AutoPlayer;
class Engine;
class HeadlessBackend;

// Runs a play with its automatic player (already joined, and told to follow through) on the headless backend:
// until the play is over, then through its results, and says what it came to. What `beatfall autoplay` prints.
class AutoPlayThrough {
public:
    struct Outcome {
        // The play's figures, the wallet and the stored best after it; `frames` are the play's own.
        AutoPlayResult result;
        // The results were seen through (or the way to the menu taken) within the time.
        bool through = false;
        // The play's replay, as it stood when the play was over.
        Replay replay;
    };

    // `playSeconds`: how long the play may take; `framesBefore`: the frames that were not the play's own (a music
    // list's, before the play screen). Throws std::runtime_error when the player's data could not be written for
    // want of space while it ran: the results were not saved, so there is no result to give.
    static Outcome run(Engine& engine, HeadlessBackend& backend, AutoPlayer& player, double playSeconds,
                       std::uint64_t framesBefore);

    // After the play: the failure dialog's buttons, the results' count-up and the gift take seconds, not minutes.
    static constexpr double kAfterPlaySeconds = 60;
};

}  // namespace beatfall
