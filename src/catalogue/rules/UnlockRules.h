#pragma once

#include <vector>

#include "catalogue/rules/AccessState.h"
#include "game/LevelCounts.h"
#include "game/MusicItemWrapper.h"
#include "level/rules/Difficulty.h"

namespace beatfall {

// Whether a song is open, how it opens and which of its difficulties can be played. The unlock record and the
// per-song rewards are read from the installed context's store on every call.
class UnlockRules {
public:
    // Writes the unlock record of the entry's id: every entry object with that id reads as unlocked from then on.
    static void setUnlocked(const MusicItemWrapper& entry);
    static bool isUnlocked(const MusicItemWrapper& entry);
    // Medium needs three stars on this song; hard needs a cup on it.
    static bool isMeduimAvailable(const MusicItemWrapper& entry);
    static bool isHardAvailable(const MusicItemWrapper& entry);

    // Not downloaded and asking nothing at all (no thresholds, no video, no price).
    static bool isFree(const MusicItemWrapper& entry);
    // The first rule that holds: video lock, coin lock (both lifted by the unlock record), then the star, crown,
    // cup and diamond thresholds against `totals` (the player's counts over all songs), then downloading,
    // playable, downloadable.
    static AccessState accessState(const MusicItemWrapper& entry, const LevelCounts& totals);
    // Easy always, then medium and hard as they are available, in that order.
    static std::vector<Difficulty> playableDifficulties(const MusicItemWrapper& entry);
};

}  // namespace beatfall
