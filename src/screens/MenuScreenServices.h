#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "services/NativeAd.h"

namespace beatfall {

class NativeAdService;

// The vendor services the menu's panes and music list use, held in the installed game context: the program (or a test)
// names them before the menu opens. Without them the list shows no ad rows.
class MenuScreenServices {
public:
    using AdSource = std::function<std::vector<NativeAd>()>;
    using MainPageAdSource = std::function<std::optional<NativeAd>()>;

    // Where ad rows report their clicks.
    static void setNativeAds(NativeAdService* service);
    static NativeAdService* nativeAds();
    // The loaded music-list ads, in load order.
    static void setMusicListAds(AdSource source);
    static AdSource musicListAds();
    // The loaded main-page ad, which the home and categories panes show.
    static void setMainPageAd(MainPageAdSource source);
    static MainPageAdSource mainPageAd();
    // The ad loader's change-tab chain, which the tab bar starts; none when no loader was named.
    static void setChangeTabAds(std::function<void()> chain);
    static std::function<void()> changeTabAds();
};

}  // namespace beatfall
