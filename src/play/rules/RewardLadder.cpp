#include "play/rules/RewardLadder.h"

namespace beatfall {

std::optional<RewardLadder::Grant> RewardLadder::pass(bool& passed, Grant grant) {
    if (passed) return std::nullopt;
    passed = true;
    return grant;
}

std::optional<RewardLadder::Grant> RewardLadder::passStarsBySongPosition(double fractionPlayed) {
    // One star a frame at most: the first, then the second on a later call.
    if (!is1StarPassed && fractionPlayed >= kFirstStarPosition) return pass(is1StarPassed, {Kind::Star, 1});
    if (fractionPlayed >= kSecondStarPosition && !is2StarPassed) return pass(is2StarPassed, {Kind::Star, 2});
    return std::nullopt;
}

std::optional<RewardLadder::Grant> RewardLadder::levelFinished(Difficulty difficulty, int oldStep) {
    if (difficulty.isEasy()) {
        if (oldStep == 1) return pass(is3StarPassed, {Kind::Star, 3});
        // Crowns follow the stars: step 2 gives the first, step 4 the third.
        return passTrophy({&is1CrownPassed, &is2CrownPassed, &is3CrownPassed}, Kind::Crown, oldStep - 1);
    }
    if (difficulty.isMedium()) return passTrophy({&is1CupPassed, &is2CupPassed, &is3CupPassed}, Kind::Cup, oldStep);
    if (difficulty.isHard()) {
        return passTrophy({&is1SceltonePassed, &is2SceltonePassed, &is3SceltonePassed}, Kind::Diamond, oldStep);
    }
    return std::nullopt;
}

std::optional<RewardLadder::Grant> RewardLadder::passTrophy(std::array<bool*, 3> trophies, Kind kind,
                                                            int trophyNumber) {
    if (trophyNumber < 1 || trophyNumber > 3) return std::nullopt;
    return pass(*trophies[static_cast<std::size_t>(trophyNumber - 1)], {kind, trophyNumber});
}

int RewardLadder::getLevelCount() const {
    // Tested from the top rung down: the highest one passed is the level.
    const std::array<bool, 12> rungs{is1StarPassed,  is2StarPassed,     is3StarPassed,     is1CrownPassed,
                                     is2CrownPassed, is3CrownPassed,    is1CupPassed,      is2CupPassed,
                                     is3CupPassed,   is1SceltonePassed, is2SceltonePassed, is3SceltonePassed};
    for (int level = 12; level >= 1; --level) {
        if (rungs[static_cast<std::size_t>(level - 1)]) return level;
    }
    return 0;
}

}  // namespace beatfall
