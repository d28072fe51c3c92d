/*
 * Fills the placement ids from the settings through one list of field pointers, so reading the ids
 * and naming their settings cover the same fields. settingNames() works on a fresh object, whose
 * untouched defaults are the names.
 */
#include "shell/rules/AdPlacements.h"

#include "engine/Settings.h"

namespace beatfall {

// The pointers lead into this object and are good only while it lives. A field left out here is
// neither read from the settings nor named.
std::vector<std::string*> AdPlacements::fields() {
    std::vector<std::string*> all = {&adAppId,          &mainPageNativePlacement, &categoryPageNativePlacement,
                                     &afterLevelNativePlacement, &unlockSongPlacement, &noHeartPlacement,
                                     &mainPageRewardPlacement,   &freeCoinPlacement,   &freeHeartPlacement,
                                     &resumeAfterFailurePlacement, &fortuneWheelPlacement};
    for (std::string& field : musicListNativePlacements) all.push_back(&field);
    return all;
}

// Each field's default is its setting's name.
AdPlacements AdPlacements::fromSettings(const Settings& settings) {
    AdPlacements placements;
    // The field serves as key and as fallback, so an id that is not set keeps its own name.
    for (std::string* field : placements.fields()) *field = settings.text(*field, *field);
    return placements;
}

std::vector<std::string> AdPlacements::settingNames() {
    AdPlacements names;
    std::vector<std::string> all;
    for (const std::string* field : names.fields()) all.push_back(*field);
    return all;
}

// Listed by hand, apart from fields(): a new rewarded placement has to be added in both.
std::vector<std::string> AdPlacements::rewardedInOrder() const {
    return {unlockSongPlacement,  noHeartPlacement,   mainPageRewardPlacement,
            freeCoinPlacement,    freeHeartPlacement, resumeAfterFailurePlacement,
            fortuneWheelPlacement};
}

}  // namespace beatfall
