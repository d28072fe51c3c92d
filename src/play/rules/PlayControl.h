#pragma once

namespace beatfall {

// What the parts around the play (the pause, failure and results dialogs, the booster panel) may ask of the play
// itself. The play controller implements it, so that those parts need not know the controller.
class PlayControl {
public:
    virtual ~PlayControl() = default;

    // Halts the play without a dialog: paused, audio held, turntable stopped; and the way back.
    virtual void pause() = 0;
    virtual void resumePlay() = 0;
    // The pause dialog's resume: in the tutorial the play goes on at once, otherwise after the count-down.
    virtual void onResumeClick() = 0;
    // A failed play goes on: the count-down, then the play.
    virtual void startResumeCountdown() = 0;
    // The play button of the starter circle: starts the play, or the next step at the final prompt.
    virtual void onPlayButtonClick() = 0;
    // Between steps, when the final prompt waits for the play button.
    virtual bool isAtFinalPrompt() const = 0;
    // Whether a pause request would halt anything: not while the play already stands or between steps.
    virtual bool mayPause() const = 0;
    // The play stands (a dialog, a panel, a failure); and whether its first press of play has come.
    virtual bool isHalted() const = 0;
    virtual bool hasStarted() const = 0;
    // Removes every circle, hold point and score circle on screen.
    virtual void clearInPageCircle() = 0;
    // The player paused: in chart-recording mode the hit times recorded so far go to the log.
    virtual void logRecordedHits() const = 0;
};

}  // namespace beatfall
