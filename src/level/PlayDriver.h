#pragma once

namespace beatfall {

class Input;

// What drives a play other than the player's fingers: a watched replay (ReplayWatch). The play controller calls it
// first thing every frame, before it reads the song clock, and the lane buttons read their touches from it.
class PlayDriver {
public:
    virtual ~PlayDriver() = default;
    // Called where the play controller starts, before anything of the play draws from the random source: a watch
    // puts back the random state and palette place the recorded play started from.
    virtual void restorePlayStart() = 0;
    // Moves the song's own clock on by this frame and lets the frame's replayed touches come down.
    virtual void beginPlayFrame() = 0;
    // The touches the lane buttons answer to in place of the player's, and the instant of their clock at this
    // frame (the field clock places their moments between two such instants).
    virtual const Input& laneInput() const = 0;
    virtual double inputInstant() const = 0;
};

}  // namespace beatfall
