#pragma once

#include <string>

namespace beatfall {

class Random;

// The menu music's built-in audio resources, by name: nine intro themes and the two winning jingles.
class MenuMusicTracks {
public:
    static constexpr int kIntroCount = 9;
    static constexpr int kWinningCount = 2;

    // "Musics/intro_" followed by `number` (1 to 9).
    static std::string introResource(int number);
    // "Musics/wining_1" or "Musics/wining_2".
    static std::string winningResource(int which);
    // An intro picked uniformly from 1 to 9.
    static int pickIntro(Random& random);
};

}  // namespace beatfall
