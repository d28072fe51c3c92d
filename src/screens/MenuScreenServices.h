#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "services/NativeAd.h"

namespace beatfall {

class NativeAdService;

// What the menu's music list takes of the ad loader: its music-list ads and the service their clicks go to. Without
// a loader (an automatic play, a test that makes none) the list shows no ad rows.
class MenuScreenServices {
public:
    using AdSource = std::function<std::vector<NativeAd>()>;

    // Where ad rows report their clicks; null without a loader.
    static NativeAdService* nativeAds();
    // Reads the loader's music-list ads as they are when the list asks, in load order.
    static AdSource musicListAds();
    // Reads the loader's main-page ad, which the home and categories panes show; none without a loader.
    static std::function<std::optional<NativeAd>()> mainPageAd();
};

}  // namespace beatfall
