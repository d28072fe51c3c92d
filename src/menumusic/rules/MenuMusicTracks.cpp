/*
 * Turns range-checked numbers into resource names and draws the number of a random intro.
 */
#include "menumusic/rules/MenuMusicTracks.h"

#include <stdexcept>

#include "engine/Random.h"

namespace beatfall {

std::string MenuMusicTracks::introResource(int number) {
    if (number < 1 || number > kIntroCount) throw std::out_of_range("no intro " + std::to_string(number));
    return "Musics/intro_" + std::to_string(number);
}

std::string MenuMusicTracks::winningResource(int which) {
    if (which < 1 || which > kWinningCount) throw std::out_of_range("no winning jingle " + std::to_string(which));
    return "Musics/wining_" + std::to_string(which);
}

// The upper bound is exclusive, hence the + 1: range(1, 10) gives 1 to 9, which introResource
// accepts.
int MenuMusicTracks::pickIntro(Random& random) { return random.range(1, kIntroCount + 1); }

}  // namespace beatfall
