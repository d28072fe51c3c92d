#include "ads/MyAdLoader.h"

#include "ads/rules/AdFrequencyCap.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "game/GameContext.h"
#include "services/NativeAdService.h"

namespace beatfall {
namespace {

// The class-wide `Instance` lives in the game context, so each engine (and each test) has its own.
struct LiveLoader {
    MyAdLoader* loader = nullptr;
};

}  // namespace

MyAdLoader* MyAdLoader::Instance() {
    if (!GameContext::installed()) return nullptr;
    return GameContext::current().state<LiveLoader>().loader;
}

MyAdLoader& MyAdLoader::createIn(Scene& scene, NativeAdService& natives, RewardedVideoService* rewarded) {
    return scene.world().addChild(kNodeName).addComponent<MyAdLoader>(
        natives, rewarded, AdPlacements::fromSettings(scene.engine().settings()));
}

MyAdLoader::MyAdLoader(NativeAdService& natives, RewardedVideoService* rewarded, AdPlacements placements)
    : natives_(natives), chains_(natives, rewarded, placements) {
    LiveLoader& live = GameContext::current().state<LiveLoader>();
    if (live.loader != nullptr) return;
    live.loader = this;
    natives_.configure(placements.adAppId, true);
}

void MyAdLoader::start() {
    if (!isLive()) {
        Log::debug("ads: a second ad loader removes itself");
        node().destroy();
        return;
    }
    engine().screens().keepAcrossScreens(node());
}

void MyAdLoader::update() {
    // Real seconds, not game time: fast play must not give a load up twenty times sooner.
    if (isLive()) chains_.update(engine().time().frameTime());
}

void MyAdLoader::onDestroy() {
    // The game context may already be gone when the engine ends its kept objects last.
    if (!GameContext::installed()) return;
    LiveLoader& live = GameContext::current().state<LiveLoader>();
    if (live.loader == this) live.loader = nullptr;
}

const std::vector<NativeAd>& MyAdLoader::getMusicItemNativeBannerAds() const {
    const std::vector<NativeAd>& ads = chains_.musicItemNativeBannerAds();
    Log::debug("ads: the music list has ", ads.size(), " native ads");
    return ads;
}

std::optional<NetworkNativeAd> MyAdLoader::wrap(const std::optional<NativeAd>& ad) const {
    if (!ad) return std::nullopt;
    return NetworkNativeAd(*ad, natives_);
}

float MyAdLoader::canLoadAd() { return AdFrequencyCap::canLoadAd(); }
void MyAdLoader::increaseAdCount() { AdFrequencyCap::increaseAdCount(); }
std::int32_t MyAdLoader::getAdLimitIn1Hour() { return AdFrequencyCap::getAdLimitIn1Hour(); }
std::int32_t MyAdLoader::getAdLimitIn24Hour() { return AdFrequencyCap::getAdLimitIn24Hour(); }
std::int32_t MyAdLoader::getAdLimitTimeAfterShowInSec() { return AdFrequencyCap::getAdLimitTimeAfterShowInSec(); }

}  // namespace beatfall
