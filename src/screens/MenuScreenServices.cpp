/*
 * Gives the menu's views access to the ad loader, with null, an empty list or no ad standing in
 * for a missing loader.
 */
#include "screens/MenuScreenServices.h"

#include "ads/MyAdLoader.h"

namespace beatfall {

NativeAdService* MenuScreenServices::nativeAds() {
    MyAdLoader* loader = MyAdLoader::Instance();
    return loader != nullptr ? &loader->nativeAds() : nullptr;
}

MenuScreenServices::AdSource MenuScreenServices::musicListAds() {
    // The loader is looked up at each call, so a source made before the loader exists still finds
    // it later.
    return [] {
        MyAdLoader* loader = MyAdLoader::Instance();
        return loader != nullptr ? loader->getMusicItemNativeBannerAds() : std::vector<NativeAd>{};
    };
}

std::function<std::optional<NativeAd>()> MenuScreenServices::mainPageAd() {
    return []() -> std::optional<NativeAd> {
        MyAdLoader* loader = MyAdLoader::Instance();
        return loader != nullptr ? loader->chains().mainPageNativeAd() : std::nullopt;
    };
}

}  // namespace beatfall
