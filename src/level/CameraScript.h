#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "level/MusicItem.h"

namespace beatfall {

// The play controller of the play screen. Its class-wide part holds the level to play between screens:
// whoever opens the play screen calls setMusicData just before loading it.
class CameraScript : public Component {
public:
    // ---- class-wide state, kept across screens ----
    static void setMusicData(const MusicItem& musicItem, std::string leaderboardId, std::int64_t msl,
                             std::shared_ptr<const AudioClip> audioClip, bool isTutorial, std::int32_t dificaulty);
    static void unloadData();
    static MusicItem& getCurrentMusicItem();
    static const std::string& getCurrentLeaderboardId();
    static std::int64_t getMsl();
    static bool getIsTutorial();
    static std::shared_ptr<const AudioClip> getCurrentAudioClip();

    // 1 easy (4 lanes), 2 medium (6 lanes), 3 hard (5 lanes); 2 until first set.
    static inline std::int32_t dificaulty = 2;
    // x of the lane centres, left to right; built when the play screen starts.
    static inline std::vector<float> randomLevels;

private:
    struct LevelState {
        MusicItem currentMusicItem;
        std::string leaderboardId;
        std::int64_t msl = 0;
        std::shared_ptr<const AudioClip> currentAudioClip;
        bool isTutorial = false;
    };
    static LevelState& levelState();
};

}  // namespace beatfall
