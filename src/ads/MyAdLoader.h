#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ads/NetworkNativeAd.h"
#include "ads/rules/AdLoadChains.h"
#include "ads/rules/AdPlacements.h"
#include "engine/Component.h"
#include "game/Notification.h"
#include "services/NativeAd.h"

namespace beatfall {

class NativeAdService;
class RewardedVideoService;
class Scene;

// The ad loader: one for the whole run, kept across screens. It configures the ad network once, owns the chains
// that preload native ads and prepare rewarded videos (at start-up, when a play starts, when the player changes
// tab) and gives up a main-page load on the run's real seconds, frame by frame. A copy made while one lives
// removes itself and configures nothing. The live loader claims `Instance` as it is made, not when the engine
// first starts it: the start-up screen asks for it in the same frame, before the scene it lives in has run.
// The rewarded-video cap is the shared AdFrequencyCap, reached through here as every capped button knows it.
class MyAdLoader : public Component {
public:
    static constexpr const char* kNodeName = "MyAdLoader";

    // The live loader, or null.
    static MyAdLoader* Instance();
    // Makes a loader on its own node under the scene's world (the persistent scene, as a rule), over the ad
    // network's services and the placements of the engine's settings. The services outlive it.
    static MyAdLoader& createIn(Scene& scene, NativeAdService& natives, RewardedVideoService* rewarded);

    MyAdLoader(NativeAdService& natives, RewardedVideoService* rewarded, AdPlacements placements);

    void start() override;
    void update() override;
    void onDestroy() override;

    // False in a copy that removes itself.
    bool isLive() const { return Instance() == this; }

    // The three chains: at start-up, when a play screen starts (not the tutorial), when the list or store tab is
    // tapped.
    void loadAppOpenAds() { chains_.loadAppOpenAds(); }
    void loadMusicOpenAds() { chains_.loadMusicOpenAds(); }
    void loadChangeTabAds() { chains_.loadChangeTabAds(); }

    // The slots, as the views lay them out; nothing until a load of that place has answered.
    std::optional<NetworkNativeAd> getMainPageNativeIcon() const { return wrap(chains_.mainPageNativeAd()); }
    std::optional<NetworkNativeAd> getNativeCategoryAd() const { return wrap(chains_.nativeInCategory()); }
    std::optional<NetworkNativeAd> getNativeBannerAdAfterLevel() const { return wrap(chains_.nativeAfterGame()); }
    // The music list's ads as they are now (emptied while a music-list step reloads them), in load order.
    const std::vector<NativeAd>& getMusicItemNativeBannerAds() const;
    // Told when a main-page ad has loaded; listeners read getMainPageNativeIcon().
    Notification& mainPageNativeAd_onLoadComplete() { return chains_.mainPageNativeAd_onLoadComplete(); }

    // The chains themselves, for panes that read the slots directly.
    AdLoadChains& chains() { return chains_; }
    // Where the ads' clicks and impressions go.
    NativeAdService& nativeAds() const { return natives_; }

    // The shared rewarded-video cap (AdFrequencyCap): -1 when a capped video may be offered now, otherwise the
    // seconds until one may; a granted capped reward is counted with increaseAdCount.
    static float canLoadAd();
    static void increaseAdCount();
    static std::int32_t getAdLimitIn1Hour();
    static std::int32_t getAdLimitIn24Hour();
    static std::int32_t getAdLimitTimeAfterShowInSec();

private:
    std::optional<NetworkNativeAd> wrap(const std::optional<NativeAd>& ad) const;

    NativeAdService& natives_;
    AdLoadChains chains_;
};

}  // namespace beatfall
