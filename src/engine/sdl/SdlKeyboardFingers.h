#pragma once

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "engine/Vec2.h"

namespace beatfall {

class Input;
class Settings;

// Plays the lanes from the keyboard: a lane key held down is a finger (id 1000 + lane) held on that lane's
// button. Keys are physical positions (scancodes), so the same keys work under a Persian keyboard layout.
// The keys for 4, 5 and 6 lanes come from the settings "laneKeys4", "laneKeys5" and "laneKeys6", one letter
// or digit a lane, left to right.
class SdlKeyboardFingers {
public:
    static constexpr int kFirstFingerId = 1000;
    static constexpr int kMinLanes = 4;
    static constexpr int kMaxLanes = 6;

    explicit SdlKeyboardFingers(const Settings& settings);

    // Where the play screen's lane buttons are, in screen pixels, left to right; an empty list (or a lane count
    // without keys) turns the keys off. Fingers held on the old lanes are lifted.
    void setLanes(std::vector<Vec2> screenPositions, Input& input);
    int laneCount() const { return static_cast<int>(lanes_.size()); }
    // The lane of a key for the current lane count, or -1.
    int laneOf(SDL_Scancode key) const;

    // True when the key is a lane key and was handled. Repeats of a held key are ignored.
    bool keyDown(SDL_Scancode key, bool repeat, Input& input);
    bool keyUp(SDL_Scancode key, Input& input);
    // Lifts every held lane key (the window lost the keyboard).
    void releaseAll(Input& input);

    // The keys of a lane count as parsed from the settings; unknown characters are skipped with a warning.
    const std::vector<SDL_Scancode>& keysFor(int lanes) const;

private:
    static std::vector<SDL_Scancode> parseKeys(const std::string& letters, const std::string& settingName);

    std::array<std::vector<SDL_Scancode>, kMaxLanes + 1> keys_;
    std::vector<Vec2> lanes_;
    std::vector<bool> held_;
};

}  // namespace beatfall
