#pragma once

namespace beatfall {

// The pace of the play as the field's views read it, and no more: how fast the circles fall, the field clock they
// fall by, whether the play stands and the song's pitch. The play controller gives it; a circle or the count-in
// needs nothing else of it to move.
class PlayPace {
public:
    virtual ~PlayPace() = default;

    // World units a second the circles of this step fall at.
    virtual float fallSpeed() const = 0;
    // The field clock of this frame and of the last one, in ms (see CameraScript::fieldTime).
    virtual double fieldTime() const = 0;
    virtual double previousFieldTime() const = 0;
    // The play stands (paused, a dialog, a failure): the circles stand with it.
    virtual bool isHalted() const = 0;
    // The main song's pitch; 1 while none is set.
    virtual float songPitch() const = 0;
};

}  // namespace beatfall
