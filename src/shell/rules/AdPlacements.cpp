/*
 * Fills the placement ids from the build settings and lists those that carry rewarded videos. The
 * field defaults serve twice, as the key to look up and as the fallback value.
 */
#include "shell/rules/AdPlacements.h"

#include "engine/Settings.h"

namespace beatfall {

AdPlacements AdPlacements::fromSettings(const Settings& settings) {
    AdPlacements placements;
    // Each field's default is its setting's name.
    auto read = [&settings](std::string& field) { field = settings.text(field, field); };
    // Pointers let one loop overwrite the members in place. A new field must be added here, or it
    // keeps its default name.
    for (std::string* field :
         {&placements.adAppId, &placements.mainPageNativePlacement, &placements.categoryPageNativePlacement,
          &placements.afterLevelNativePlacement, &placements.unlockSongPlacement, &placements.noHeartPlacement,
          &placements.mainPageRewardPlacement, &placements.freeCoinPlacement, &placements.freeHeartPlacement,
          &placements.resumeAfterFailurePlacement, &placements.fortuneWheelPlacement}) {
        read(*field);
    }
    for (std::string& field : placements.musicListNativePlacements) read(field);
    return placements;
}

// AdLoadChains prepares videos from this list, so a rewarded placement left out is not prepared
// there.
std::vector<std::string> AdPlacements::rewardedInOrder() const {
    return {unlockSongPlacement,  noHeartPlacement,   mainPageRewardPlacement,
            freeCoinPlacement,    freeHeartPlacement, resumeAfterFailurePlacement,
            fortuneWheelPlacement};
}

}  // namespace beatfall
