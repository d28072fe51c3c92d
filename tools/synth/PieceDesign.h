#pragma once

#include <string>
#include <vector>

#include "synth/MusicalScale.h"

namespace beatfall {

// The drum patterns the pieces are set to.
enum class Groove { Pop, HalfTime, FourOnFloor, Waltz, Bossa, Shuffle, March, Island, Ballad };

// How the chord instrument plays each bar.
enum class Comping { Strum, Arpeggio, Offbeat, WaltzBeats, Block, BossaNova, Backbeat };

// General MIDI programs (0-based) of one piece's band.
struct Band {
    int lead = 0;           // the tune
    int variationLead = 0;  // takes the tune in the variation, over the lead's harmony line
    int chords = 0;         // the comping instrument
    int pad = -1;           // sustained chords underneath; -1 for none
    int bass = 32;
    int drumKit = 0;  // a program of the drum bank
};

// What a menu piece is made of, as a composer would sketch it: key, tempo, metre, one bar per chord of its
// progression, the tune in two phrases over that progression (see MelodyLine for the notation), the band and how
// it plays. The Arranger turns it into a whole piece with an intro, the theme, a variation and a cadence.
struct PieceDesign {
    std::string name;
    int tonicKey = 60;  // the tune's tonic (degree 0 of the melody lines)
    Mode mode = Mode::Major;
    double beatsPerMinute = 120;
    int beatsPerBar = 4;
    std::vector<int> progression;  // chord roots as scale degrees, one bar each
    std::string phrase;            // the tune over one pass of the progression
    std::string answer;            // its answer over the next pass
    Band band;
    Groove groove = Groove::Pop;
    Comping comping = Comping::Block;
};

}  // namespace beatfall
