#pragma once

#include <string_view>
#include <vector>

namespace beatfall {

// A melody written as text, one token per note: "DEGREE:BEATS", bars between "|". The degree is a step of the
// piece's scale (0 the tonic, 7 an octave up, -2 a third below), optionally followed by "#" or "b" for a semitone
// up or down; "r" is a rest. Beats are decimals or fractions ("1.5", "2/3"). For example the first two bars of a
// tune in 4/4: "4:1 2:.5 4:.5 7:2 | 6:1.5 4:.5 1:1 2:1".
class MelodyLine {
public:
    struct Note {
        double beat = 0;  // from the start of the line
        double beats = 0;
        int degree = 0;
        int alteration = 0;
        bool rest = false;
    };

    // Throws SynthError naming the token for a token it cannot read, and naming the bar for a bar whose notes do
    // not fill exactly `beatsPerBar` beats.
    static MelodyLine parse(std::string_view text, int beatsPerBar);

    const std::vector<Note>& notes() const { return notes_; }
    int bars() const { return bars_; }
    double beats() const;
    // The notes that sound, without the rests.
    std::vector<Note> sounding() const;

private:
    std::vector<Note> notes_;
    int bars_ = 0;
    int beatsPerBar_ = 4;
};

}  // namespace beatfall
