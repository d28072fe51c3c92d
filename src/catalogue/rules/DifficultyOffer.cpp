/*
 * Works out, once at construction, which difficulties are locked for a song, how many icons are
 * golden and which requirement text to show; the accessors just return the results.
 */
#include "catalogue/rules/DifficultyOffer.h"

#include "catalogue/rules/MusicRowState.h"

namespace beatfall {

// The lock flags are declared first in the class, so they are set before cups_ and diamonds_ read
// them. 3 stars and no cup leave only hard locked, with diamonds_ at 0.
DifficultyOffer::DifficultyOffer(const LevelCounts& counts, std::int32_t storedStars, std::int32_t storedCups)
    : mediumLocked_(storedStars < kStarsForMedium),
      hardLocked_(storedCups < kCupsForHard),
      stars_(MusicRowState::goldIcons(counts.starCount)),
      crowns_(MusicRowState::goldIcons(counts.crownCount)),
      cups_(mediumLocked_ ? 0 : MusicRowState::goldIcons(counts.cupCount)),
      diamonds_(hardLocked_ ? 0 : MusicRowState::goldIcons(counts.DiamondCount)) {
    if (mediumLocked_ && hardLocked_) {
        requirement_ = std::string(kMediumNeeds) + "\n" + kHardNeeds;
    } else if (mediumLocked_) {
        requirement_ = kMediumNeeds;
    } else if (hardLocked_) {
        requirement_ = kHardNeeds;
    }
}

bool DifficultyOffer::offers(Difficulty difficulty) const {
    if (difficulty.isEasy()) return true;
    if (difficulty.isMedium()) return !mediumLocked_;
    if (difficulty.isHard()) return !hardLocked_;
    return false;
}

}  // namespace beatfall
