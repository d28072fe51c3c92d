#pragma once

#include <string>

namespace beatfall {

// One loaded native ad: the texts and pictures the game lays out in its own views. Pictures are addresses the
// game fetches like any other image; `landingUrl` is where a click takes the player.
struct NativeAd {
    std::string id;
    std::string placementId;
    std::string title;
    std::string description;
    std::string callToAction;
    std::string iconUrl;
    std::string imageUrl;
    std::string landingUrl;

    bool operator==(const NativeAd&) const = default;
};

}  // namespace beatfall
