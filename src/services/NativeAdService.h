#pragma once

#include <functional>
#include <string>

#include "services/NativeAd.h"

namespace beatfall {

// The ad network's native ads.
class NativeAdService {
public:
    using OnLoaded = std::function<void(const NativeAd& ad)>;
    using OnError = std::function<void(const std::string& reason)>;

    virtual ~NativeAdService() = default;

    // Tells the network which game asks (its application id) and switches the network's own logging on; the ad
    // loader calls it once, before its first load.
    virtual void configure(const std::string& appId, bool logging) = 0;

    // Starts loading an ad for the placement and returns at once. Later, on the main thread, exactly one of the
    // two callbacks runs; a load that the network never answers runs neither.
    virtual void load(const std::string& placementId, OnLoaded onLoaded, OnError onError) = 0;
    // The ad was shown to the player.
    virtual void recordImpression(const NativeAd& ad) = 0;
    // The player tapped the ad; the network counts it and opens the ad's landing address.
    virtual void recordClick(const NativeAd& ad) = 0;
};

}  // namespace beatfall
