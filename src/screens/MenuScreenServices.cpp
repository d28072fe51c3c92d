#include "screens/MenuScreenServices.h"

#include "game/GameContext.h"

namespace beatfall {
namespace {

struct Held {
    NativeAdService* nativeAds = nullptr;
    MenuScreenServices::AdSource musicListAds;
    MenuScreenServices::MainPageAdSource mainPageAd;
    std::function<void()> changeTabAds;
};

Held& held() { return GameContext::current().state<Held>(); }

}  // namespace

void MenuScreenServices::setNativeAds(NativeAdService* service) { held().nativeAds = service; }
NativeAdService* MenuScreenServices::nativeAds() { return held().nativeAds; }
void MenuScreenServices::setMusicListAds(AdSource source) { held().musicListAds = std::move(source); }
MenuScreenServices::AdSource MenuScreenServices::musicListAds() { return held().musicListAds; }
void MenuScreenServices::setMainPageAd(MainPageAdSource source) { held().mainPageAd = std::move(source); }
MenuScreenServices::MainPageAdSource MenuScreenServices::mainPageAd() { return held().mainPageAd; }
void MenuScreenServices::setChangeTabAds(std::function<void()> chain) { held().changeTabAds = std::move(chain); }
std::function<void()> MenuScreenServices::changeTabAds() { return held().changeTabAds; }

}  // namespace beatfall
