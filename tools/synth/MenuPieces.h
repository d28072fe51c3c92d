#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "synth/Score.h"

namespace beatfall {

// Every piece of menu music by the name its audio file carries: "intro_1" … "intro_9", "wining_1", "wining_2"
// and "fast_play".
class MenuPieces {
public:
    static std::vector<std::string> names();
    // Throws SynthError naming the piece and listing the known ones when there is no such piece.
    static Score score(std::string_view name);
};

}  // namespace beatfall
