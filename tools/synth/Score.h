#pragma once

#include <string>
#include <vector>

namespace beatfall {

// One note of a score: when it starts and how long it is held, in beats; the MIDI channel (9 is the General MIDI
// drum channel), the key (60 = middle C; a drum sound on channel 9) and the velocity (1 to 127).
struct ScoreNote {
    double beat = 0;
    double beats = 0;
    int channel = 0;
    int key = 60;
    int velocity = 96;
};

// The instrument of one channel: a General MIDI bank and program (bank 128 holds the drum kits), its level, its
// place in the stereo field and how much of it goes to the reverb and the chorus (MIDI controller values).
struct ScoreVoice {
    int channel = 0;
    int bank = 0;
    int program = 0;
    int volume = 100;
    int pan = 64;
    int reverb = 40;
    int chorus = 0;
};

// A piece of music as notes on a beat grid at one tempo, ready to be played by a General MIDI synthesiser.
struct Score {
    static constexpr int drumChannel = 9;
    static constexpr int drumBank = 128;

    std::string name;
    double beatsPerMinute = 120;
    int beatsPerBar = 4;
    // Where the music ends: the last bar line. The audio runs on for `tailSeconds` so the last chord rings out.
    double lengthBeats = 0;
    double tailSeconds = 2.5;
    // The audio fades to silence over its last `fadeSeconds`.
    double fadeSeconds = 2.5;
    std::vector<ScoreVoice> voices;
    std::vector<ScoreNote> notes;

    double secondsAt(double beat) const { return beat * 60.0 / beatsPerMinute; }
    double seconds() const { return secondsAt(lengthBeats) + tailSeconds; }
    double beatSeconds() const { return 60.0 / beatsPerMinute; }
};

}  // namespace beatfall
