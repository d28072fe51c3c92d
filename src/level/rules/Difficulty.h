#pragma once

#include <cstdint>

namespace beatfall {

// The difficulty a song is played on: 1 easy (4 lanes), 2 medium (6 lanes), 3 hard (5 lanes, every beat two
// circles). A stored or passed number outside 1..3 keeps its value and plays with five lanes, as hard does.
class Difficulty {
public:
    static constexpr std::int32_t kEasy = 1;
    static constexpr std::int32_t kMedium = 2;
    static constexpr std::int32_t kHard = 3;

    constexpr Difficulty() = default;
    constexpr explicit Difficulty(std::int32_t number) : number_(number) {}

    static constexpr Difficulty easy() { return Difficulty(kEasy); }
    static constexpr Difficulty medium() { return Difficulty(kMedium); }
    static constexpr Difficulty hard() { return Difficulty(kHard); }

    constexpr std::int32_t number() const { return number_; }
    constexpr bool isEasy() const { return number_ == kEasy; }
    constexpr bool isMedium() const { return number_ == kMedium; }
    constexpr bool isHard() const { return number_ == kHard; }
    // One of the three difficulties a player can choose.
    constexpr bool isKnown() const { return number_ >= kEasy && number_ <= kHard; }

    constexpr int laneCount() const {
        switch (number_) {
            case kEasy: return 4;
            case kMedium: return 6;
            default: return 5;
        }
    }
    // On hard every beat falls as two circles in different lanes.
    constexpr bool everyBeatIsDouble() const { return isHard(); }
    // Extra points of every hit: medium and hard pay two more.
    constexpr std::int32_t hitBonus() const { return isMedium() || isHard() ? 2 : 0; }
    // The step whose start offers the final prompt (every reward of the difficulty is behind the player); 0: none.
    constexpr std::int32_t finalPromptStep() const {
        if (isEasy()) return 5;
        if (isMedium() || isHard()) return 4;
        return 0;
    }

    constexpr bool operator==(const Difficulty&) const = default;

private:
    // Medium until a level is chosen, as a fresh play controller has it.
    std::int32_t number_ = kMedium;
};

}  // namespace beatfall
