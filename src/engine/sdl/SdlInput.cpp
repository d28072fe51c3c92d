/*
 * Takes one SDL event at a time, turns it into calls on Input, and hands back what only the
 * backend can do, such as quitting or resizing. The event's time is put in at_ first, and the
 * presses and lifts that follow carry it. Which fingers are down is remembered in mouseDown_ and
 * touches_, so moves and lifts without a known press are dropped. Keys go to the bound fingers
 * first and get another meaning only when no binding takes them.
 */
#include "engine/sdl/SdlInput.h"

#include <algorithm>
#include <string>

#include "engine/FocusRing.h"
#include "engine/Input.h"
#include "engine/sdl/SdlKeyboardFingers.h"

namespace beatfall {

void SdlInput::setScreen(Vec2 pointScale, Vec2 outputSize) {
    pointScale_ = pointScale;
    outputSize_ = outputSize;
}

double SdlInput::eventInstant(std::uint32_t eventTicks, std::uint32_t ticksAtPoll, double counterAtPoll) {
    // Ticks wrap after 49 days; the difference of two readings is right across the wrap.
    const auto age = static_cast<std::int32_t>(ticksAtPoll - eventTicks);
    // An event stamped 1000 and polled at tick 1016, with the counter at 20.0 s, happened at
    // 19.984 s. An age of zero or less gives the poll's own instant.
    return age > 0 ? counterAtPoll - age / 1000.0 : counterAtPoll;
}

SdlInput::Request SdlInput::handle(const SDL_Event& event, double at) {
    at_ = at;
    switch (event.type) {
        case SDL_QUIT: return Request::Quit;
        case SDL_MOUSEBUTTONDOWN: mouseButton(event.button, true); break;
        case SDL_MOUSEBUTTONUP: mouseButton(event.button, false); break;
        case SDL_MOUSEMOTION: mouseMotion(event.motion); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: finger(event.tfinger); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return key(event.key);
        case SDL_WINDOWEVENT: return window(event.window);
        case SDL_APP_WILLENTERBACKGROUND:
            // The system took the screen away: nothing held stays held.
            keys_.releaseAll(input_);
            input_.cancelAll();
            // With the mouse flag and the touch list cleared, late moves and lifts of these
            // fingers find no press and are ignored.
            mouseDown_ = false;
            touches_.clear();
            break;
        default: break;
    }
    return Request::None;
}

void SdlInput::mouseButton(const SDL_MouseButtonEvent& event, bool down) {
    // Touch screens also send made-up mouse events; the finger events already carry those touches.
    if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT) return;
    const Vec2 position = fromPoints(event.x, event.y);
    if (down) {
        // A lift is passed on only after a press was seen here, so letting go after the app went
        // to the background sends nothing.
        input_.fingerDown(kMouseFingerId, position, at_);
    } else if (mouseDown_) {
        input_.fingerUp(kMouseFingerId, position, at_);
    }
    mouseDown_ = down;
}

void SdlInput::mouseMotion(const SDL_MouseMotionEvent& event) {
    if (event.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
    input_.fingerMove(kMouseFingerId, fromPoints(event.x, event.y));
}

void SdlInput::finger(const SDL_TouchFingerEvent& event) {
    const Vec2 position{event.x * outputSize_.x, event.y * outputSize_.y};
    // Only a press may create an id. A move or lift of an unknown finger gets -1 and is dropped.
    const int id = touchId(event.fingerId, event.type == SDL_FINGERDOWN);
    if (id < 0) return;
    if (event.type == SDL_FINGERDOWN) {
        input_.fingerDown(id, position, at_);
    } else if (event.type == SDL_FINGERMOTION) {
        input_.fingerMove(id, position);
    } else {
        input_.fingerUp(id, position, at_);
        std::erase_if(touches_, [&](const auto& entry) { return entry.first == event.fingerId; });
    }
}

int SdlInput::touchId(SDL_FingerID finger, bool create) {
    for (const auto& [known, id] : touches_) {
        if (known == finger) return id;
    }
    if (!create) return -1;
    // The lowest free id, so ids stay small however long the game runs.
    int id = kFirstTouchId;
    while (std::any_of(touches_.begin(), touches_.end(), [&](const auto& entry) { return entry.second == id; })) ++id;
    // With 100 and 102 held, a new finger gets 101. The id is free again once the lift has erased
    // its entry.
    touches_.emplace_back(finger, id);
    return id;
}

SdlInput::Request SdlInput::key(const SDL_KeyboardEvent& event) {
    const SDL_Scancode code = event.keysym.scancode;
    const bool repeat = event.repeat != 0;
    if (event.type == SDL_KEYUP) {
        keys_.keyUp(code, input_, at_);
        return Request::None;
    }
    // Bindings come before the fixed keys: a binding on Escape or F11 takes that key away from
    // going back or switching fullscreen.
    if (keys_.keyDown(code, repeat, input_, at_)) return Request::None;
    if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_BACKSPACE || code == SDL_SCANCODE_AC_BACK) {
        if (!repeat) input_.pressBack();
        return Request::None;
    }
    if (code == SDL_SCANCODE_F11) return repeat ? Request::None : Request::ToggleFullscreen;
    const char* name = SDL_GetScancodeName(code);
    // SDL gives an empty name for a scancode it has no name for, and such a key could not be told
    // from others by name.
    if (name == nullptr || *name == '\0') return Request::None;
    const bool shift = (event.keysym.mod & KMOD_SHIFT) != 0;
    std::string named = shift ? std::string("Shift+") + name : std::string(name);
    // A held arrow or Tab walks on through the buttons; a held Enter presses once.
    const FocusRing::Key steer = FocusRing::keyOf(named);
    if (repeat && (steer == FocusRing::Key::None || steer == FocusRing::Key::Press)) return Request::None;
    input_.pressKey(std::move(named), at_);
    return Request::None;
}

SdlInput::Request SdlInput::window(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) return Request::Resized;
    if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Only the keyboard's fingers are lifted here. The mouse flag and touch list stay, so a
        // lift that comes later still finds its finger.
        keys_.releaseAll(input_);
        input_.loseFocus();
    }
    if (event.event == SDL_WINDOWEVENT_MINIMIZED) input_.loseFocus();
    if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.event == SDL_WINDOWEVENT_RESTORED) input_.gainFocus();
    return Request::None;
}

}  // namespace beatfall
