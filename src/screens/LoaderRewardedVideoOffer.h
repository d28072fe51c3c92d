#pragma once

#include "ads/rules/AdRequestOwner.h"
#include "play/RewardedVideoOffer.h"

namespace beatfall {

// The play's rewarded videos through the game's one entry for them, `MyRewardedAdLoader`: its requests answer once,
// and none grants anything once this offer (and so its screen) is gone.
class LoaderRewardedVideoOffer : public RewardedVideoOffer {
public:
    void load(const std::string& placement, std::function<void()> onFinishSuccessfully,
              std::function<void()> onAdClosed, std::function<void()> onError) override;

private:
    AdRequestOwner owner_;
};

}  // namespace beatfall
