#pragma once

#include <cstdint>
#include <vector>

#include "game/MusicItemWrapper.h"
#include "level/rules/Difficulty.h"

namespace beatfall {

// What the music list's rows and its difficulty panel ask of the list that owns them.
class MusicListActions {
public:
    virtual ~MusicListActions() = default;

    // A row's start button: the list checks the song's files, then opens the difficulty panel (or downloads).
    virtual void onStartBtnClicked(const MusicItemWrapper& entry) = 0;
    // A row starts the song's download itself; the list stops the song's preview.
    virtual void onDownloadClicked(const MusicItemWrapper& entry) = 0;
    virtual void onPlaySampleClicked(const MusicItemWrapper& entry) = 0;
    virtual void onPauseSampleClicked(const MusicItemWrapper& entry) = 0;
    // The failed row's retry.
    virtual void onRetryClicked() = 0;
    // A song was opened by a video: every visible row is bound afresh.
    virtual void openAdLockLoadedSuccessfully() = 0;
    // The difficulty panel's choice: spend a heart and play.
    virtual void startGame(const MusicItemWrapper& entry, Difficulty difficulty) = 0;
    virtual void hideLevelDialog() = 0;
    // The difficulty panel's "watch the best replay": the song's kept best play, watched; nothing is spent.
    virtual void watchBestReplay(const MusicItemWrapper& entry) = 0;
    // The same with a given replay file of the song (another player's best, from the song's online board).
    virtual void watchReplayFile(const MusicItemWrapper& entry, std::vector<std::uint8_t> replayFile) = 0;
};

}  // namespace beatfall
