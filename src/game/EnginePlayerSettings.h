#pragma once

#include <cstdint>

#include "game/PlayerSettings.h"

namespace beatfall {

class Engine;

// The player's settings of one engine and what they change there, at once: the mixer's music and effects
// volumes, the song clock's audio offset (the mixer's, which every song's time reads), and the window's
// fullscreen. The play screen reads the rest (keys, labels, timing bar, lane shapes) when it is built.
class EnginePlayerSettings {
public:
    static PlayerSettings of(Engine& engine);
    static void apply(Engine& engine);
    // After the player changed a setting: applies them and moves the revision on, so the views that show a
    // setting (the play's key labels, timing bar and lane shapes) read it again. The window's fullscreen follows
    // only a change of that setting, so what F11 did for this run stays.
    static void changed(Engine& engine);
    // Kept in the game context; the views compare it each frame, which costs no read of the store.
    static std::uint64_t revision();
};

}  // namespace beatfall
