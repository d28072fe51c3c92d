#pragma once

#include <SDL.h>

#include <limits>
#include <vector>

#include "engine/KeyPointBindings.h"
#include "engine/Vec2.h"

namespace beatfall {

class Input;

// Presses points from the keyboard: a bound key held down is a finger (id 1000 + the binding's place in the
// list) held on the binding's point. Keys are physical positions (scancodes), so the same keys work under a
// Persian keyboard layout.
class SdlKeyboardFingers {
public:
    static constexpr int kFirstFingerId = 1000;
    static constexpr double kUnstamped = std::numeric_limits<double>::quiet_NaN();

    // A binding with its key found and its point on the screen, in renderer pixels.
    struct ScreenBinding {
        SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
        Vec2 screenPosition;
    };

    // Replaces the bindings, lifting fingers held on the old ones. Unknown key names are skipped with a warning,
    // and a key bound twice keeps its first point.
    void setBindings(const std::vector<KeyPointBinding>& bindings, const std::vector<Vec2>& screenPositions,
                     Input& input);
    const std::vector<ScreenBinding>& bindings() const { return bindings_; }
    // The place of a key's binding, or -1.
    int bindingOf(SDL_Scancode key) const;

    // True when the key is bound and was handled. Repeats of a held key are ignored.
    // `at` is when the key moved, in seconds of the input clock.
    bool keyDown(SDL_Scancode key, bool repeat, Input& input, double at = kUnstamped);
    bool keyUp(SDL_Scancode key, Input& input, double at = kUnstamped);
    // Lifts every held key (the window lost the keyboard).
    void releaseAll(Input& input);

private:
    std::vector<ScreenBinding> bindings_;
    std::vector<bool> held_;
};

}  // namespace beatfall
