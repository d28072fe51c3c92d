/*
 * Hands each play-screen video request to `MyRewardedAdLoader`, moving the callbacks along and
 * passing `owner_`, whose lifetime is this offer's own.
 */
#include "screens/LoaderRewardedVideoOffer.h"

#include "ads/rules/MyRewardedAdLoader.h"

namespace beatfall {

void LoaderRewardedVideoOffer::load(const std::string& placement, std::function<void()> onFinishSuccessfully,
                                    std::function<void()> onAdClosed, std::function<void()> onError) {
    MyRewardedAdLoader::load(placement, std::move(onFinishSuccessfully), std::move(onAdClosed), std::move(onError),
                             &owner_);
}

}  // namespace beatfall
