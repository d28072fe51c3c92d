#pragma once

#include <string_view>

namespace beatfall {

class Engine;
class HouseNativeAdService;

// Where a house ad's "beatfall:<destination>" takes the player inside the game: "store" opens the screen's store at
// its coins as the wallet's "+" does (on the menu its tab lights), "play/tutorial" plays the tutorial again as the
// home page's button does. Anything else, or the store on a screen without one, is logged and changes nothing.
class AdDestinations {
public:
    static constexpr std::string_view kStore = "store";
    static constexpr std::string_view kTutorial = "play/tutorial";

    // The house ads of the run open their in-game destinations on this engine's current screen.
    static void bind(HouseNativeAdService& ads, Engine& engine);
    // True when the destination is one the game knows.
    static bool open(Engine& engine, std::string_view destination);
};

}  // namespace beatfall
