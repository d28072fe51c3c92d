#pragma once

#include <cstdint>

#include "play/rules/RewardLadder.h"

namespace beatfall {

// One thing that happened in a play, as the play session reports it to the views that show it.
struct PlayEvent {
    enum class Kind {
        AllowanceChanged,  // the allowance (or the count, after a resume) changed; `animate`: highlight it
        Hit,               // a hit paid `value` points
        ErrorCounted,      // an error was counted; `value` is the count now
        ErrorIgnored,      // an error in the tutorial: shown, never counted
        ErrorAbsorbed,     // a booster turned an error into `value` points
        Failed,            // one error beyond the allowance; `value` is the resume price basis
        Resumed,           // play goes on after a failure, with the count back at 0
        StepEnded,         // step `value` has ended
        RewardGranted,     // `grant` was passed
        ScoreChanged,      // the running score is `value` now
    };

    Kind kind;
    std::int32_t value = 0;
    bool animate = false;
    RewardLadder::Grant grant{RewardLadder::Kind::Star, 0};
};

// A view that shows what a play session reports.
class PlayEventListener {
public:
    virtual ~PlayEventListener() = default;
    virtual void onPlayEvent(const PlayEvent& event) = 0;
};

}  // namespace beatfall
