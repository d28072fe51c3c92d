#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/NativeAdService.h"
#include "support/ScriptedCompletions.h"

namespace beatfall {

// Native ads for tests: each placement serves its stocked ads and failures in order; a placement with nothing
// left fails with "no fill". Each load's answer waits in completions() until the test releases it.
class ScriptedNativeAdService : public NativeAdService {
public:
    static constexpr const char* kNoFillReason = "no fill";

    // The ad's placement is set to `placementId`.
    void stock(const std::string& placementId, NativeAd ad);
    void stockFailure(const std::string& placementId, std::string reason);
    ScriptedCompletions& completions() { return completions_; }

    const std::vector<std::string>& loads() const { return loads_; }
    // The application ids it was configured with, in call order.
    const std::vector<std::string>& configurations() const { return configurations_; }
    bool logging() const { return logging_; }
    // Ids of the ads, in call order.
    const std::vector<std::string>& impressions() const { return impressions_; }
    const std::vector<std::string>& clicks() const { return clicks_; }

    void configure(const std::string& appId, bool logging) override;
    void load(const std::string& placementId, OnLoaded onLoaded, OnError onError) override;
    void recordImpression(const NativeAd& ad) override { impressions_.push_back(ad.id); }
    void recordClick(const NativeAd& ad) override { clicks_.push_back(ad.id); }

private:
    struct Entry {
        std::optional<NativeAd> ad;
        std::string failure;
    };
    Entry takeEntry(const std::string& placementId);

    std::map<std::string, std::deque<Entry>> inventory_;
    ScriptedCompletions completions_;
    std::vector<std::string> loads_;
    std::vector<std::string> configurations_;
    bool logging_ = false;
    std::vector<std::string> impressions_;
    std::vector<std::string> clicks_;
};

}  // namespace beatfall
