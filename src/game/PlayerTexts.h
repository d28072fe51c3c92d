#pragma once

#include <cstdint>
#include <string>

namespace beatfall {

// The game's own words, as players read them. Every Persian text a screen shows is written here once.
struct PlayerTexts {
    // The starter circle at the start of the step that follows the last rewarded one.
    static constexpr const char* kFinalPrompt =
        "آفرین، همه جایزه های این مرحله رو گرفتی. حالا برای بهبود رکوردت ادامه میدی؟";
    // Once a run, when something of the player's could not be saved for want of space.
    static constexpr const char* kNotEnoughSpace = "فضای کافی روی دستگاه نیست";
    // The failure dialog: how many errors the step allowed.
    static std::string failureAllowance(std::int32_t allowed) {
        return "تا این مرحله فقط می تونستی " + std::to_string(allowed) + " بار اشتباه کنی";
    }
};

}  // namespace beatfall
