#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "synth/PieceDesign.h"

namespace beatfall {

// How many circles a song's chart asks for.
enum class ChartDensity {
    Light,   // a tap a beat at most, held notes from the longer notes
    Medium,  // taps down to half beats, double beats where the chorus starts
    Dense,   // half beats, the drums fill the tune's rests, double beats and double held notes
};

// One song of the sample catalogue as a composer sketches it: its key, tempo and band (`PieceDesign`, whose
// progression, phrase and answer are the verse's), the chorus and bridge over their own progressions, and what
// the catalogue says of it: title, category and how it is opened.
struct SampleSong {
    std::int32_t id = 0;
    std::string title;
    std::string category;
    PieceDesign design;
    std::vector<int> chorusProgression;
    std::string chorusPhrase;
    std::string chorusAnswer;
    std::vector<int> bridgeProgression;
    ChartDensity density = ChartDensity::Medium;
    // Locks, as the catalogue entry carries them.
    std::int32_t coinPrice = 0;
    std::int32_t viedoNeeded = 0;
    std::int32_t minStar = 0;
    std::int32_t minCrown = 0;
    std::int32_t minCup = 0;
    std::string leaderboardId;
};

// One category of the sample catalogue.
struct SampleCategory {
    std::string id;
    std::string name;
};

}  // namespace beatfall
