#include "screens/PlayScreenServices.h"

#include "game/GameContext.h"

namespace beatfall {
namespace {

struct Held {
    RewardedVideoService* rewardedVideos = nullptr;
    GameServicesClient* gameServices = nullptr;
};

}  // namespace

void PlayScreenServices::setRewardedVideos(RewardedVideoService* service) {
    GameContext::current().state<Held>().rewardedVideos = service;
}

RewardedVideoService* PlayScreenServices::rewardedVideos() {
    return GameContext::current().state<Held>().rewardedVideos;
}

void PlayScreenServices::setGameServices(GameServicesClient* client) {
    GameContext::current().state<Held>().gameServices = client;
}

GameServicesClient* PlayScreenServices::gameServices() { return GameContext::current().state<Held>().gameServices; }

}  // namespace beatfall
