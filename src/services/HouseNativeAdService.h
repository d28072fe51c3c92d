#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "services/NativeAdService.h"

namespace beatfall {

class MainThreadQueue;
class Platform;

// The desktop's native ads: house ads for the game's own songs and features, from a local inventory
// ("ads/inventory.json": {"Items": [{id, title, description, callToAction, icon, image, color, landing}]}). Pictures
// are drawn from the game's shapes ("shape:<outline>"), so the inventory holds no image files. Each load serves the
// next ad in turn, answering on the main thread in the next frame. A click opens the landing address: an http(s)
// address through the platform's browser, "beatfall:<destination>" inside the game; anything else is refused.
class HouseNativeAdService : public NativeAdService {
public:
    static constexpr const char* kGamePrefix = "beatfall:";
    using OpenDestination = std::function<void(std::string_view destination)>;

    // A missing or unreadable inventory is logged and serves nothing (each load fails with the reason).
    HouseNativeAdService(const std::filesystem::path& inventory, Platform& platform, MainThreadQueue& mainThread);

    void setOpenDestination(OpenDestination open) { openDestination_ = std::move(open); }
    std::size_t inventorySize() const { return ads_.size(); }
    // The accent colour of an ad ("#rrggbb"), for the views that lay it out.
    std::string colorOf(const NativeAd& ad) const;

    // The house ads need no account; the id is only logged.
    void configure(const std::string& appId, bool logging) override;
    void load(const std::string& placementId, OnLoaded onLoaded, OnError onError) override;
    void recordImpression(const NativeAd& ad) override;
    void recordClick(const NativeAd& ad) override;

private:
    void read(const std::filesystem::path& inventory);

    Platform& platform_;
    MainThreadQueue& mainThread_;
    OpenDestination openDestination_;
    std::vector<NativeAd> ads_;
    std::map<std::string, std::string> colors_;
    std::string fault_;
    std::size_t next_ = 0;
};

}  // namespace beatfall
