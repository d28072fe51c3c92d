#pragma once

#include <functional>

#include "engine/Vec2.h"

namespace beatfall {

// A pressable area on the UI canvas. A click is a touch that begins and ends inside the area.
struct Button {
    Vec2 size{200, 100};
    bool interactable = true;
    std::function<void()> onClick;  // wired by the screen's layout
    // A handler added while the screen runs (a native ad's click on a view it fills), called after `onClick`.
    // Whoever adds one replaces the last one added; the layout's handler stays.
    std::function<void()> onAddedClick;
    bool pressed = false;  // a touch that began here is still down
    // The keyboard's focus ring: whether the button joins it, and whether it is its dialog's (or screen's) main
    // button, which Enter and Space press when the focus is on no other.
    bool focusable = true;
    bool isDefault = false;
};

}  // namespace beatfall
