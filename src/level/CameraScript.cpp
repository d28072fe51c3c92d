#include "level/CameraScript.h"

namespace beatfall {

CameraScript::LevelState& CameraScript::levelState() {
    static LevelState state;
    return state;
}

void CameraScript::setMusicData(const MusicItem& musicItem, std::string leaderboardId, std::int64_t msl,
                                std::shared_ptr<const AudioClip> audioClip, bool isTutorial, std::int32_t level) {
    LevelState& state = levelState();
    state.currentMusicItem = musicItem;
    state.leaderboardId = std::move(leaderboardId);
    state.msl = msl;
    state.currentAudioClip = std::move(audioClip);
    state.isTutorial = isTutorial;
    dificaulty = level;
}

void CameraScript::unloadData() {
    LevelState& state = levelState();
    state.currentAudioClip.reset();
    state.currentMusicItem = MusicItem{};
}

MusicItem& CameraScript::getCurrentMusicItem() { return levelState().currentMusicItem; }
const std::string& CameraScript::getCurrentLeaderboardId() { return levelState().leaderboardId; }
std::int64_t CameraScript::getMsl() { return levelState().msl; }
bool CameraScript::getIsTutorial() { return levelState().isTutorial; }
std::shared_ptr<const AudioClip> CameraScript::getCurrentAudioClip() { return levelState().currentAudioClip; }

}  // namespace beatfall
