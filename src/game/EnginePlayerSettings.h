#pragma once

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
};

}  // namespace beatfall
