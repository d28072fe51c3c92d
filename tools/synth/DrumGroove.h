#pragma once

#include <vector>

#include "synth/PieceDesign.h"

namespace beatfall {

// The drummer of a menu piece: one bar of a groove at a given intensity, and the fill that closes a section.
// Keys are those of the General MIDI drum map; beats count from the start of the bar.
class DrumGroove {
public:
    enum class Intensity {
        Light,   // the intro: time kept on the cymbals, the kick on the downbeat
        Full,    // the theme
        Lively,  // the variation: the full groove and a hand percussion part over it
    };
    struct Hit {
        double beat;
        int key;
        int velocity;
    };

    static constexpr int kick = 36;
    static constexpr int sideStick = 37;
    static constexpr int snare = 38;
    static constexpr int clap = 39;
    static constexpr int floorTom = 41;
    static constexpr int closedHat = 42;
    static constexpr int pedalHat = 44;
    static constexpr int lowTom = 45;
    static constexpr int openHat = 46;
    static constexpr int midTom = 47;
    static constexpr int crash = 49;
    static constexpr int highTom = 50;
    static constexpr int ride = 51;
    static constexpr int tambourine = 54;
    static constexpr int shaker = 70;

    // `bar` counts from the start of the piece, for grooves whose pattern spans two bars.
    static std::vector<Hit> bar(Groove groove, Intensity intensity, int beatsPerBar, int bar);
    // The bar with its last beat given to a fill that leads into the next section.
    static std::vector<Hit> barWithFill(Groove groove, Intensity intensity, int beatsPerBar, int bar);
};

}  // namespace beatfall
