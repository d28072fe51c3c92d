/*
 * Each call looks up one shared record in the game context that is current at that moment, so what
 * a getter returns depends on the context as well as on the last set.
 */
#include "screens/PlayScreenServices.h"

#include "game/GameContext.h"

namespace beatfall {
namespace {

struct Held {
    // Borrowed pointers, never deleted here: whoever sets one keeps it alive for its readers, and
    // null means none is set.
    GameServicesClient* gameServices = nullptr;
    PlaySubmitter* playSubmitter = nullptr;
    PlayScreenServices::ShowSongBoard songBoard;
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

void PlayScreenServices::setSongBoard(ShowSongBoard show) {
    GameContext::current().state<Held>().songBoard = std::move(show);
}

// Refers to the stored function itself, so a later setSongBoard changes what a kept reference
// calls; empty until one is set.
const PlayScreenServices::ShowSongBoard& PlayScreenServices::songBoard() {
    return GameContext::current().state<Held>().songBoard;
}

}  // namespace beatfall
