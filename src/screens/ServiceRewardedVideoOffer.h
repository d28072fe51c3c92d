#pragma once

#include <memory>

#include "play/RewardedVideoOffer.h"

namespace beatfall {

class RewardedVideoService;

// The play's rewarded-video offer over the ad network's service. Every request is one-shot: its first answer
// runs one callback and any later answer of the same request runs none; once this offer is gone (its screen
// closed) no answer runs anything.
class ServiceRewardedVideoOffer : public RewardedVideoOffer {
public:
    explicit ServiceRewardedVideoOffer(RewardedVideoService* service)
        : service_(service), alive_(std::make_shared<bool>(true)) {}

    void load(const std::string& placement, std::function<void()> onFinishSuccessfully,
              std::function<void()> onAdClosed, std::function<void()> onError) override;

private:
    RewardedVideoService* service_;
    std::shared_ptr<bool> alive_;
};

}  // namespace beatfall
