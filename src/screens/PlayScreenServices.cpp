/*
 * Keeps one unowned client pointer in the current game context's state; it reads as null until the
 * setter has stored one there.
 */
#include "screens/PlayScreenServices.h"

#include "game/GameContext.h"

namespace beatfall {
namespace {

struct Held {
    GameServicesClient* gameServices = nullptr;
};

}  // namespace

void PlayScreenServices::setGameServices(GameServicesClient* client) {
    GameContext::current().state<Held>().gameServices = client;
}

GameServicesClient* PlayScreenServices::gameServices() { return GameContext::current().state<Held>().gameServices; }

}  // namespace beatfall
