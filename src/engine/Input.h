#pragma once

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vec2.h"

namespace beatfall {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;  // screen pixels from the top-left corner
    // A scroll view took this finger for a drag: buttons it went down on do not click when it lifts.
    bool claimed = false;
    // When it happened, in seconds of the input clock (see Input): the moment the finger came down for Began, the
    // moment it lifted for Ended, the frame's instant otherwise.
    double time = 0;
};

// This frame's touches and back key. Backends report raw finger changes; the input turns them into phases:
// a finger down is Began in its first frame, then Moved or Stationary, and Ended (or Canceled) in the frame it
// lifts, after which it is gone.
//
// Every press and lift carries the moment it happened, in seconds of the input clock: a monotonic clock of the
// backend's choosing (the window backend's high-resolution counter; the headless backend's simulated time). Each
// frame begins at an instant of that clock, and now() reads it during the frame, so that a game can tell where in
// its song a press fell however long the frame took. A report without a moment happened at the instant of the
// frame that reads it.
class Input {
public:
    static constexpr double kUnstamped = std::numeric_limits<double>::quiet_NaN();
    using Clock = std::function<double()>;

    // Backend side, between frames.
    void fingerDown(int id, Vec2 position, double at = kUnstamped);
    void fingerMove(int id, Vec2 position);
    void fingerUp(int id, Vec2 position, double at = kUnstamped);
    void cancelAll();
    void pressBack() { backPending_ = true; }
    // A key pressed that no key binding took, named as on a US keyboard ("Return", "Space", "Tab", "Up", "D"),
    // with "Shift+" before the name while Shift is held; `at` is the moment it went down.
    void pressKey(std::string name, double at = kUnstamped) {
        keysPending_.push_back(std::move(name));
        keyTimesPending_.push_back(at);
    }
    // The window lost the focus or was minimised: the player has turned away from the game.
    void loseFocus() { focusLossPending_ = true; }
    // The window came back to the front: the player returns, and countdowns are rebuilt from the clock.
    void gainFocus() { focusGainPending_ = true; }
    // Turns the reports since the last frame into this frame's touches; the frame begins at `instant` of the input
    // clock (by default the instant of the frame before).
    void beginFrame(double instant);
    void beginFrame() { beginFrame(frameInstant_); }
    // The input clock's reading now; without a clock of the backend's, the instant this frame began.
    void setClock(Clock clock) { clock_ = std::move(clock); }
    double now() const { return clock_ ? clock_() : frameInstant_; }
    double frameInstant() const { return frameInstant_; }

    // Game side, during the frame. While withheld, the touches and the back key read as none.
    const std::vector<Touch>& touches() const { return withheld_ ? none_ : touches_; }
    int touchCount() const { return static_cast<int>(touches().size()); }
    const Touch& touch(int index) const { return touches().at(static_cast<std::size_t>(index)); }
    bool backPressed() const { return backPressed_ && !withheld_; }
    // Takes a finger for a drag from now until it lifts; its touches read as claimed from this frame on.
    void claimTouch(int id);
    // The keys pressed since the last frame, in order.
    const std::vector<std::string>& keysPressed() const { return withheld_ ? noKeys_ : keys_; }
    bool keyPressed(std::string_view name) const;
    // When each of this frame's keys went down, in the order of keysPressed(): the input clock's moment of the
    // press, or the frame's instant for a key reported without one.
    const std::vector<double>& keyTimes() const { return withheld_ ? noKeyTimes_ : keyTimes_; }

    // An overlay above every screen (kept across screens) that takes all input while it is up: the screen below
    // sees no touch and no back key until the last blocker goes. Counted, so overlays may stack.
    void addScreenBlocker() { ++screenBlockers_; }
    void removeScreenBlocker() {
        if (screenBlockers_ > 0) --screenBlockers_;
    }
    bool screenBlocked() const { return screenBlockers_ > 0; }
    // The engine hides the frame's input from the current screen while it updates under a blocker.
    void setWithheld(bool withheld) { withheld_ = withheld; }
    // The focus was lost since the last frame.
    bool focusLost() const { return focusLost_; }
    // The focus came back since the last frame.
    bool focusGained() const { return focusGained_; }

private:
    struct Finger {
        int id;
        Vec2 position;
        bool down;   // still touching after this frame's reports
        bool began;  // went down since the last frame
        bool moved;  // moved since the last frame
        bool canceled;
        bool finished;  // reported Ended or Canceled: removed before the next frame
        bool claimed;
        double downAt;  // input clock; NaN when the backend gave no moment
        double upAt;
    };
    Finger* find(int id);

    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    bool backPending_ = false;
    bool backPressed_ = false;
    int screenBlockers_ = 0;
    bool withheld_ = false;
    std::vector<Touch> none_;
    std::vector<std::string> keysPending_;
    std::vector<std::string> keys_;
    std::vector<std::string> noKeys_;
    std::vector<double> keyTimesPending_;
    std::vector<double> keyTimes_;
    std::vector<double> noKeyTimes_;
    bool focusLossPending_ = false;
    bool focusLost_ = false;
    bool focusGainPending_ = false;
    bool focusGained_ = false;
    double frameInstant_ = 0;
    Clock clock_;
};

}  // namespace beatfall
