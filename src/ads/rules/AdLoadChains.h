#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ads/rules/AdPlacements.h"
#include "game/Notification.h"
#include "services/NativeAd.h"

namespace beatfall {

class NativeAdService;
class RewardedVideoService;

// The ad loader's fixed chains of loading steps: native ads for the main page, the category page, the dialog after
// a level and the music list, and rewarded videos prepared for every placement. Native loads run one at a time
// along a chain (the music list's first six side by side, the chain going on when the seventh ends); a failed step
// never stops its chain. Chains started by separate calls run independently, except that a main-page step finding
// a main-page load running stops its chain there. A main-page load the network never answers is given up after
// 30 s of the loader's updates, so one lost answer cannot stop every later chain; its late answer is dropped.
// Answers that arrive after this object is gone are dropped.
class AdLoadChains {
public:
    static constexpr double kMainPageTimeoutSeconds = 30;

    enum class Step { MainPage, CategoryPage, AfterLevel, MusicList, Rewarded };

    // The chains' steps in order.
    static std::vector<Step> appOpenChain() {
        return {Step::MainPage, Step::CategoryPage, Step::MusicList, Step::Rewarded};
    }
    static std::vector<Step> musicOpenChain() {
        return {Step::AfterLevel, Step::MainPage, Step::CategoryPage, Step::MusicList};
    }
    static std::vector<Step> changeTabChain() { return {Step::MainPage, Step::CategoryPage}; }

    // `rewarded` may be null: the rewarded step then prepares nothing.
    AdLoadChains(NativeAdService& natives, RewardedVideoService* rewarded, AdPlacements placements);
    ~AdLoadChains();
    AdLoadChains(const AdLoadChains&) = delete;
    AdLoadChains& operator=(const AdLoadChains&) = delete;

    // At start-up, when a play screen starts (not the tutorial), when the player taps the list or the store tab.
    void loadAppOpenAds() { run(appOpenChain()); }
    void loadMusicOpenAds() { run(musicOpenChain()); }
    void loadChangeTabAds() { run(changeTabChain()); }
    void run(std::vector<Step> steps);
    // Real seconds since the last update (not game time): the main-page load's timeout runs on them.
    void update(double seconds);

    // The slots: the last ad each place loaded (kept until a later load of the same place replaces it), and the
    // music list's ads in the order their loads ended (emptied when a music-list step starts).
    const std::optional<NativeAd>& mainPageNativeAd() const;
    const std::optional<NativeAd>& nativeInCategory() const;
    const std::optional<NativeAd>& nativeAfterGame() const;
    const std::vector<NativeAd>& musicItemNativeBannerAds() const;
    // Told when a main-page ad has loaded; listeners read mainPageNativeAd().
    Notification& mainPageNativeAd_onLoadComplete();
    bool isLoadingMainPageNativeAd() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace beatfall
