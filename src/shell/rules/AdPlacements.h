#pragma once

#include <array>
#include <string>
#include <vector>

namespace beatfall {

class Settings;

// The ad network's placement ids, build settings of the network account. A build without an id uses the
// placement's own name, which the house ads serve like any other.
struct AdPlacements {
    // The game's own id at the ad network.
    std::string adAppId = "adAppId";
    std::string mainPageNativePlacement = "mainPageNativePlacement";
    std::string categoryPageNativePlacement = "categoryPageNativePlacement";
    std::string afterLevelNativePlacement = "afterLevelNativePlacement";
    // Settings "musicListNativePlacement1" to "musicListNativePlacement7".
    std::array<std::string, 7> musicListNativePlacements{"musicListNativePlacement1", "musicListNativePlacement2",
                                                         "musicListNativePlacement3", "musicListNativePlacement4",
                                                         "musicListNativePlacement5", "musicListNativePlacement6",
                                                         "musicListNativePlacement7"};
    std::string unlockSongPlacement = "unlockSongPlacement";
    std::string noHeartPlacement = "noHeartPlacement";
    std::string mainPageRewardPlacement = "mainPageRewardPlacement";
    std::string freeCoinPlacement = "freeCoinPlacement";
    std::string freeHeartPlacement = "freeHeartPlacement";
    std::string resumeAfterFailurePlacement = "resumeAfterFailurePlacement";
    std::string fortuneWheelPlacement = "fortuneWheelPlacement";

    static AdPlacements fromSettings(const Settings& settings);
    // The rewarded placements in the order their videos are prepared.
    std::vector<std::string> rewardedInOrder() const;
};

}  // namespace beatfall
