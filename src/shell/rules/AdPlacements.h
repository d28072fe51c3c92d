#pragma once

#include <array>
#include <string>
#include <vector>

namespace beatfall {

class Settings;

// The ad network's placement ids, build settings of the network account, and the one place that names them: the
// ad loader and every view that asks for an ad read them from here. A build without an id uses the placement's
// own name, which the house ads serve like any other.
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
    // Every setting that names a placement (the application's id included), in the order of the fields.
    static std::vector<std::string> settingNames();
    // The rewarded placements in the order their videos are prepared.
    std::vector<std::string> rewardedInOrder() const;

private:
    std::vector<std::string*> fields();
};

}  // namespace beatfall
