#pragma once

#include <cstdint>
#include <memory>
#include <string>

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
};

}  // namespace beatfall
