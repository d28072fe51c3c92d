/*
 * Serves native ads from a local JSON inventory that is read once, in the constructor. The read
 * fills the list of ads and a map of colours by ad id, or leaves a fault text that later loads
 * hand to their error callback. Loads walk the list in turn and answer through the main-thread
 * queue, while a click acts at once, inside the game or through the platform.
 */
#include "services/HouseNativeAdService.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Platform.h"

namespace beatfall {
namespace {

// Reads a missing member, one that is not a string, or an item that is not an object as empty
// text, so a malformed entry cannot throw here.
std::string field(const nlohmann::json& item, const char* name) {
    return item.contains(name) && item[name].is_string() ? item[name].get<std::string>() : std::string();
}

}  // namespace

HouseNativeAdService::HouseNativeAdService(const std::filesystem::path& inventory, Platform& platform,
                                           MainThreadQueue& mainThread)
    : platform_(platform), mainThread_(mainThread) {
    read(inventory);
    if (!fault_.empty()) Log::error("house ads unavailable: ", fault_);
}

void HouseNativeAdService::read(const std::filesystem::path& inventory) {
    std::ifstream in(inventory);
    if (!in) {
        fault_ = "cannot read " + inventory.string();
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next check
    // turns into a fault.
    const auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("Items") || !parsed["Items"].is_array()) {
        fault_ = inventory.string() + " is not a list of ads ({\"Items\": [...]})";
        return;
    }
    for (const auto& item : parsed["Items"]) {
        NativeAd ad{.id = field(item, "id"),
                    .title = field(item, "title"),
                    .description = field(item, "description"),
                    .callToAction = field(item, "callToAction"),
                    .iconUrl = field(item, "icon"),
                    .imageUrl = field(item, "image"),
                    .landingUrl = field(item, "landing")};
        if (ad.id.empty() || ad.title.empty() || ad.landingUrl.empty()) {
            Log::warning("a house ad without id, title or landing address is left out of ", inventory.string());
            continue;
        }
        // The colour is stored before the move below, which empties `ad.id`. If two ads share an
        // id, both are served and the later colour holds for both.
        colors_[ad.id] = field(item, "color");
        ads_.push_back(std::move(ad));
    }
    // Keeps the rule that an empty list has a fault text, which `load` passes on as its reason.
    if (ads_.empty()) fault_ = inventory.string() + " holds no usable ad";
}

std::string HouseNativeAdService::colorOf(const NativeAd& ad) const {
    const auto found = colors_.find(ad.id);
    return found != colors_.end() ? found->second : std::string();
}

void HouseNativeAdService::configure(const std::string& appId, bool logging) {
    Log::debug("house ads configured for application ", appId, logging ? " with logging" : "");
}

void HouseNativeAdService::load(const std::string& placementId, OnLoaded onLoaded, OnError onError) {
    if (ads_.empty()) {
        if (onError) mainThread_.post([onError = std::move(onError), reason = fault_] { onError(reason); });
        return;
    }
    // Takes a copy, so the placement id never enters the inventory. With three ads, successive
    // loads serve indexes 0, 1, 2 and 0 again.
    NativeAd ad = ads_[next_++ % ads_.size()];
    ad.placementId = placementId;
    if (onLoaded) mainThread_.post([onLoaded = std::move(onLoaded), ad = std::move(ad)] { onLoaded(ad); });
}

void HouseNativeAdService::recordImpression(const NativeAd& ad) {
    Log::debug("house ad ", ad.id, " shown on placement ", ad.placementId);
}

void HouseNativeAdService::recordClick(const NativeAd& ad) {
    Log::debug("house ad ", ad.id, " clicked");
    const std::string& landing = ad.landingUrl;
    if (landing.starts_with(kGamePrefix)) {
        // For "beatfall:songs" this leaves "songs". The view points into the ad's own text, so a
        // handler that keeps the destination must copy it.
        const std::string_view destination = std::string_view(landing).substr(std::string_view(kGamePrefix).size());
        if (openDestination_) {
            openDestination_(destination);
        } else {
            Log::warning("house ad ", ad.id, ": nothing opens the in-game destination ", destination);
        }
        return;
    }
    // The platform refuses, and logs, anything but a plain http(s) address.
    platform_.openUrl(landing);
}

}  // namespace beatfall
