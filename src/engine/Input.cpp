/*
 * Gathers raw finger, key and window reports between frames and turns them into one snapshot per
 * frame. The backend's calls edit fingers_ and the pending lists; beginFrame then rebuilds
 * touches_ from fingers_, drops the fingers that ended and swaps the pending lists in. A finger
 * outlives the frame, so a claim or lift time stored on it still reaches later touches.
 */
#include "engine/Input.h"

#include <algorithm>
#include <cmath>

namespace beatfall {

Input::Finger* Input::find(int id) {
    for (auto& finger : fingers_) {
        if (finger.id == id) return &finger;
    }
    return nullptr;
}

namespace {

double stampedOr(double at, double instant) { return std::isfinite(at) ? at : instant; }

}  // namespace

void Input::fingerDown(int id, Vec2 position, double at) {
    // A down for an id still tracked continues that finger: it keeps its first downAt and starts
    // no new Began.
    if (Finger* finger = find(id)) {
        finger->position = position;
        finger->down = true;
        return;
    }
    fingers_.push_back({id, position, true, true, false, false, false, false, at, kUnstamped});
}

void Input::fingerMove(int id, Vec2 position) {
    if (Finger* finger = find(id)) {
        if (!(finger->position == position)) finger->moved = true;
        finger->position = position;
    }
}

void Input::fingerUp(int id, Vec2 position, double at) {
    if (Finger* finger = find(id)) {
        finger->position = position;
        finger->down = false;
        finger->upAt = at;
    }
}

// Reads through keysPressed(), so nothing matches while input is withheld. The whole name must
// match: "Tab" does not find "Shift+Tab".
bool Input::keyPressed(std::string_view name) const {
    const std::vector<std::string>& keys = keysPressed();
    return std::find(keys.begin(), keys.end(), name) != keys.end();
}

void Input::cancelAll() {
    for (auto& finger : fingers_) {
        finger.down = false;
        finger.canceled = true;
    }
}

void Input::claimTouch(int id) {
    // Marked twice: on the finger for the frames to come, and on the touch already built for this
    // one.
    if (Finger* finger = find(id)) finger->claimed = true;
    for (Touch& touch : touches_) {
        if (touch.id == id) touch.claimed = true;
    }
}

void Input::beginFrame(double instant) {
    frameInstant_ = instant;
    touches_.clear();
    for (auto& finger : fingers_) {
        TouchPhase phase = TouchPhase::Stationary;
        // The order ranks the phases, cancelling first. With frames at 10.000 and 10.016, a tap
        // down at 10.002 and up at 10.010 is Began with time 10.002 in the second frame, then
        // Ended with time 10.010 in the next.
        if (finger.canceled) {
            phase = TouchPhase::Canceled;
        } else if (finger.began) {
            // A finger that went down and up between two frames still shows as Began; it ends next frame.
            phase = TouchPhase::Began;
        } else if (!finger.down) {
            phase = TouchPhase::Ended;
        } else if (finger.moved) {
            phase = TouchPhase::Moved;
        }
        double time = instant;
        if (phase == TouchPhase::Began) time = stampedOr(finger.downAt, instant);
        if (phase == TouchPhase::Ended) time = stampedOr(finger.upAt, instant);
        touches_.push_back({finger.id, phase, finger.position, finger.claimed, time});
        finger.began = false;
        finger.moved = false;
        finger.finished = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
    }
    std::erase_if(fingers_, [](const Finger& finger) { return finger.finished; });
    // Names and times are swapped together, which keeps their indexes paired.
    keys_.swap(keysPending_);
    keysPending_.clear();
    keyTimes_.swap(keyTimesPending_);
    keyTimesPending_.clear();
    for (double& at : keyTimes_) at = stampedOr(at, instant);
    backPressed_ = backPending_;
    backPending_ = false;
    focusLost_ = focusLossPending_;
    focusLossPending_ = false;
    focusGained_ = focusGainPending_;
    focusGainPending_ = false;
}

}  // namespace beatfall
