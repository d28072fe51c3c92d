/*
 * Tracks the channel with a counter and a flag: each begin or stop moves the counter on, so only
 * the newest load can be pending.
 */
#include "menumusic/rules/MusicChannel.h"

#include "menumusic/rules/MenuMusicTracks.h"

namespace beatfall {

MusicChannel::Load MusicChannel::begin(std::string resource) {
    ++generation_;
    loading_ = true;
    return {generation_, std::move(resource)};
}

std::optional<MusicChannel::Load> MusicChannel::requestIntro(bool sourcePlaying, Random& random) {
    if (sourcePlaying || loading_) return std::nullopt;
    return begin(MenuMusicTracks::introResource(MenuMusicTracks::pickIntro(random)));
}

MusicChannel::JingleDecision MusicChannel::requestJingle(bool sourcePlaying, int which) {
    // Built first, so a number that is no jingle throws before any state changes.
    std::string resource = MenuMusicTracks::winningResource(which);
    if (sourcePlaying) {
        // The theme is cut off and this call plays nothing: the channel ends up silent.
        stop();
        return {true, std::nullopt};
    }
    if (loading_) return {};
    return {false, begin(std::move(resource))};
}

void MusicChannel::stop() {
    ++generation_;
    loading_ = false;
}

bool MusicChannel::finishLoad(std::uint64_t generation, bool succeeded) {
    // Load 1, stop (2), load 3: finishing 1 returns false here and leaves load 3 pending.
    if (!isPending(generation)) return false;
    loading_ = false;
    return succeeded;
}

}  // namespace beatfall
