#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "level/rules/Difficulty.h"

namespace beatfall {

// The reward ladder of one play: three stars and three crowns on easy, three cups on medium, three diamonds on
// hard. Stars 1 and 2 come at 30% and 60% of the song's position, star 3 and the trophies when steps end. Each
// rung is passed at most once; the play's reward level (0 to 12) is the highest rung passed.
class RewardLadder {
public:
    enum class Kind { Star, Crown, Cup, Diamond };
    // A rung just passed: its kind and its number (1 to 3) within the kind.
    struct Grant {
        Kind kind;
        int number;
        bool operator==(const Grant&) const = default;
    };

    static constexpr double kFirstStarPosition = 0.3;
    static constexpr double kSecondStarPosition = 0.6;

    // Easy only: the share of the song played (position × 1000 / endTime).
    std::optional<Grant> passStarsBySongPosition(double fractionPlayed);
    // Whether that share passes a star not yet passed: a position short of it passes none.
    bool passesStarAt(double fractionPlayed) const {
        return (!is1StarPassed && fractionPlayed >= kFirstStarPosition) ||
               (!is2StarPassed && fractionPlayed >= kSecondStarPosition);
    }
    // Step oldStep has ended.
    std::optional<Grant> levelFinished(Difficulty difficulty, int oldStep);
    // 1–3 stars, 4–6 crowns, 7–9 cups, 10–12 diamonds; 0 when nothing was passed.
    int getLevelCount() const;

    bool is1StarPassed = false;
    bool is2StarPassed = false;
    bool is3StarPassed = false;
    bool is1CrownPassed = false;
    bool is2CrownPassed = false;
    bool is3CrownPassed = false;
    bool is1CupPassed = false;
    bool is2CupPassed = false;
    bool is3CupPassed = false;
    bool is1SceltonePassed = false;
    bool is2SceltonePassed = false;
    bool is3SceltonePassed = false;

private:
    static std::optional<Grant> pass(bool& passed, Grant grant);
    std::optional<Grant> passTrophy(std::array<bool*, 3> trophies, Kind kind, int trophyNumber);
};

}  // namespace beatfall
