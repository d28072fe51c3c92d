/*
 * Keeps one PlayRequest in the game context's state; the accessors return references into it, so a
 * later set or unloadSong shows through them.
 */
#include "game/CurrentPlay.h"

#include "game/GameContext.h"

namespace beatfall {
namespace {

struct CurrentPlayState {
    PlayRequest play;
};

PlayRequest& held() { return GameContext::current().state<CurrentPlayState>().play; }

}  // namespace

void CurrentPlay::set(const PlayRequest& request) { held() = request; }

const PlayRequest& CurrentPlay::request() { return held(); }

void CurrentPlay::unloadSong() {
    PlayRequest& play = held();
    // Only the clip and the level are emptied.
    play.audioClip.reset();
    play.level = MusicItem{};
}

MusicItem& CurrentPlay::level() { return held().level; }

}  // namespace beatfall
