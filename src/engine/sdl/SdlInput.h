#pragma once

#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Input.h"
#include "engine/Vec2.h"

namespace beatfall {

class Input;
class SdlKeyboardFingers;

// Turns SDL events into the engine's touches, keys and back key: the mouse is finger 0, each touch-screen finger
// gets an id of its own from 100 up, bound keys are fingers on their points, Escape, Backspace and Android's
// back key press back, and other keys are passed on by name (the focus ring, rebinding a lane key). Positions
// are renderer pixels, so high-DPI screens hit where the player points.
class SdlInput {
public:
    static constexpr int kMouseFingerId = 0;
    static constexpr int kFirstTouchId = 100;

    // What an event asks of the backend itself.
    enum class Request { None, Quit, ToggleFullscreen, Resized };

    SdlInput(Input& input, SdlKeyboardFingers& keys) : input_(input), keys_(keys) {}

    // Window points to renderer pixels on each axis, and the renderer's size (touch positions are fractions).
    void setScreen(Vec2 pointScale, Vec2 outputSize);
    // Handles one event that happened at `at` of the input clock (presses and lifts carry it).
    Request handle(const SDL_Event& event, double at = Input::kUnstamped);

    // When an event happened, in seconds of the high-resolution counter: its timestamp (whole milliseconds of
    // SDL's ticks) taken back from the counter read at the poll, or the poll itself when the event is younger than
    // the timestamp can tell, which is then the closer of the two.
    static double eventInstant(std::uint32_t eventTicks, std::uint32_t ticksAtPoll, double counterAtPoll);

private:
    void mouseButton(const SDL_MouseButtonEvent& event, bool down);
    void mouseMotion(const SDL_MouseMotionEvent& event);
    void finger(const SDL_TouchFingerEvent& event);
    Request key(const SDL_KeyboardEvent& event);
    Request window(const SDL_WindowEvent& event);
    int touchId(SDL_FingerID finger, bool create);
    Vec2 fromPoints(int x, int y) const {
        return {static_cast<float>(x) * pointScale_.x, static_cast<float>(y) * pointScale_.y};
    }

    Input& input_;
    SdlKeyboardFingers& keys_;
    Vec2 pointScale_{1, 1};
    Vec2 outputSize_{540, 960};
    double at_ = Input::kUnstamped;
    bool mouseDown_ = false;
    std::vector<std::pair<SDL_FingerID, int>> touches_;  // SDL's finger → our touch id
};

}  // namespace beatfall
