#pragma once

#include <cstdint>
#include <string>

#include "game/LevelCounts.h"
#include "level/rules/Difficulty.h"

namespace beatfall {

// What the difficulty panel offers for a song: easy always, medium from three stars on the song, hard from one
// cup on it; the golden icons of each trophy row; and the text that says what a locked difficulty needs.
class DifficultyOffer {
public:
    static constexpr const char* kMediumNeeds = "برای باز شدن »متوسط« به سه ستاره نیاز دارید.";
    static constexpr const char* kHardNeeds = "برای باز شدن »سخت« به یک کاپ نیاز داردید.";
    static constexpr std::int32_t kStarsForMedium = 3;
    static constexpr std::int32_t kCupsForHard = 1;

    // `counts`: the rewards the list attached to the entry (crowns and stars); `storedStars` and `storedCups`:
    // the song's stored counts, which decide the locks.
    DifficultyOffer(const LevelCounts& counts, std::int32_t storedStars, std::int32_t storedCups);

    bool mediumLocked() const { return mediumLocked_; }
    bool hardLocked() const { return hardLocked_; }
    // Whether the panel lets the player choose it: easy always, medium and hard unless locked, nothing else.
    bool offers(Difficulty difficulty) const;
    // Medium locked: what medium needs (and what hard needs too when it is locked as well); only hard locked:
    // what hard needs; nothing locked: empty.
    const std::string& requirementText() const { return requirement_; }

    // Golden icons of each group of three; a locked difficulty's trophies stay grey.
    std::int32_t goldStars() const { return stars_; }
    std::int32_t goldCrowns() const { return crowns_; }
    std::int32_t goldCups() const { return cups_; }
    std::int32_t goldDiamonds() const { return diamonds_; }

private:
    bool mediumLocked_;
    bool hardLocked_;
    std::string requirement_;
    std::int32_t stars_;
    std::int32_t crowns_;
    std::int32_t cups_;
    std::int32_t diamonds_;
};

}  // namespace beatfall
