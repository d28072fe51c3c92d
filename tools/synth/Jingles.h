#pragma once

#include "synth/Score.h"

namespace beatfall {

// The short pieces around a play: two fanfares for the results (the first for a modest result, the second, longer
// and grander, for a great one) and the racing loop that plays while fast play rushes through a step.
class Jingles {
public:
    static Score winning1();
    static Score winning2();
    static Score fastPlay();
};

}  // namespace beatfall
