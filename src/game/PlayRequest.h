#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "level/rules/Difficulty.h"
#include "level/rules/MusicItem.h"

namespace beatfall {

// Everything the play screen needs to know before it opens: the level, where its score goes, its song and how it
// is played.
struct PlayRequest {
    MusicItem level;
    std::string leaderboardId;
    std::int64_t msl = 0;
    std::shared_ptr<const AudioClip> audioClip;
    bool isTutorial = false;
    Difficulty difficulty;
    // The developer test level: played for its chart, it leaves no records behind.
    bool isDeveloperTest = false;
    // The bytes of a replay file to watch instead of playing (ReplayWatch): the play screen runs its presses, lifts
    // and choices on the replay's own frame step, and nothing of it counts. Null for a play.
    std::shared_ptr<const std::vector<std::uint8_t>> watchedReplay;
};

}  // namespace beatfall
