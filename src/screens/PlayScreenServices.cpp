#include "screens/PlayScreenServices.h"

#include "game/GameContext.h"

namespace beatfall {
namespace {

struct Held {
    GameServicesClient* gameServices = nullptr;
    PlaySubmitter* playSubmitter = nullptr;
};

}  // namespace

void PlayScreenServices::setGameServices(GameServicesClient* client) {
    GameContext::current().state<Held>().gameServices = client;
}

GameServicesClient* PlayScreenServices::gameServices() { return GameContext::current().state<Held>().gameServices; }

void PlayScreenServices::setPlaySubmitter(PlaySubmitter* submitter) {
    GameContext::current().state<Held>().playSubmitter = submitter;
}

PlaySubmitter* PlayScreenServices::playSubmitter() { return GameContext::current().state<Held>().playSubmitter; }

}  // namespace beatfall
