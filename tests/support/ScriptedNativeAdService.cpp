/*
 * Queues ads and failures per placement, takes one from the front as each load starts, and posts
 * its callback for the test to release, so stocking after a load cannot change that load's answer.
 */
#include "support/ScriptedNativeAdService.h"

#include <utility>

namespace beatfall {

void ScriptedNativeAdService::stock(const std::string& placementId, NativeAd ad) {
    ad.placementId = placementId;
    inventory_[placementId].push_back(Entry{std::move(ad), {}});
}

void ScriptedNativeAdService::stockFailure(const std::string& placementId, std::string reason) {
    inventory_[placementId].push_back(Entry{std::nullopt, std::move(reason)});
}

void ScriptedNativeAdService::configure(const std::string& appId, bool logging) {
    configurations_.push_back(appId);
    logging_ = logging;
}

void ScriptedNativeAdService::load(const std::string& placementId, OnLoaded onLoaded, OnError onError) {
    loads_.push_back(placementId);
    // The answer is fixed now, as a network would pick the ad when the load starts.
    completions_.post([entry = takeEntry(placementId), onLoaded = std::move(onLoaded), onError = std::move(onError)] {
        if (entry.ad) {
            if (onLoaded) onLoaded(*entry.ad);
        } else if (onError) {
            onError(entry.failure);
        }
    });
}

ScriptedNativeAdService::Entry ScriptedNativeAdService::takeEntry(const std::string& placementId) {
    auto found = inventory_.find(placementId);
    // Looked up with find, so that loading an unknown placement adds no empty queue; a placement
    // never stocked and one run dry get the same answer.
    if (found == inventory_.end() || found->second.empty()) return Entry{std::nullopt, kNoFillReason};
    // Moved out first, because pop_front destroys the slot.
    Entry entry = std::move(found->second.front());
    found->second.pop_front();
    return entry;
}

}  // namespace beatfall
