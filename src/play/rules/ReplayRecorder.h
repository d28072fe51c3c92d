#pragma once

#include <cstdint>
#include <vector>

#include "play/rules/Replay.h"

namespace beatfall {

// Writes down a play as it happens: the play controller gives it the play's settings at the start and every press,
// lift and dialog choice on the song clock of the step in force. Its replay is what ReplayFile writes.
class ReplayRecorder {
public:
    Replay& replay() { return replay_; }
    const Replay& replay() const { return replay_; }

    void lane(Replay::EventKind kind, std::uint16_t step, double clockMs, int laneFromRight);
    void choice(Replay::ChoiceKind kind, std::uint16_t step, double clockMs);
    // The events in the order of the song clock (a frame judges its presses lane by lane, not by their moments).
    Replay finished() const;
    // Events in the order of their steps and song clocks, those at one moment as they came.
    static void putInClockOrder(std::vector<Replay::Event>& events);

private:
    void add(Replay::EventKind kind, std::uint8_t lane, std::uint16_t step, double clockMs);
    Replay replay_;
};

}  // namespace beatfall
