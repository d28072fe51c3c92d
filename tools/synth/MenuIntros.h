#pragma once

#include <vector>

#include "synth/PieceDesign.h"

namespace beatfall {

// The nine menu themes, each in its own key, tempo, metre feel and band. The menu plays one of them at random.
class MenuIntros {
public:
    static constexpr int count = 9;

    // Intro `number` from 1 to 9; throws std::out_of_range otherwise.
    static const PieceDesign& design(int number);
    static const std::vector<PieceDesign>& all();
};

}  // namespace beatfall
