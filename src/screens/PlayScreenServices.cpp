#include "screens/PlayScreenServices.h"

#include "game/GameContext.h"

namespace beatfall {
namespace {

struct Held {
    RewardedVideoService* rewardedVideos = nullptr;
};

}  // namespace

void PlayScreenServices::setRewardedVideos(RewardedVideoService* service) {
    GameContext::current().state<Held>().rewardedVideos = service;
}

RewardedVideoService* PlayScreenServices::rewardedVideos() {
    return GameContext::current().state<Held>().rewardedVideos;
}

}  // namespace beatfall
