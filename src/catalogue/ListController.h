#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/rules/MusicListActions.h"
#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/CategoryItem.h"
#include "game/LevelCounts.h"
#include "game/MusicItemWrapper.h"
#include "game/Notification.h"
#include "game/PlayRequest.h"
#include "services/NativeAd.h"

namespace beatfall {

class DownloadHelper;
class MusicListHooks;
class MusicListView;
class MyListItem;
class Navigator;
class Node;
class SelectLevelScript;
class SongDownloads;

// The song list of one category: the songs on the device first, the header "دانلود نشده" above the rest, native
// ad rows among them (MusicListRows). It binds each visible row, plays previews (cancelled when the list goes),
// starts downloads and turns a chosen song and difficulty into a play: the song's level file and audio must read
// and parse before the heart is spent; a bad cached file is deleted, the heart kept and the list given back. From
// the moment a song starts opening the list ignores every tap and the back key, so one choice spends one heart.
// Its page (CameraListScript) reads the back key. The views and hand-overs are bound by the screen's layout.
class ListController : public Component, public MusicListActions {
public:
    // The scroll buttons' margin around the header row.
    static constexpr float kHeaderMargin = 20;
    static constexpr float kHeaderRowSize = 80;
    // How long the list stays, its song's heart spent, before the play screen shows.
    static constexpr double kHoldBeforePlaySeconds = 2;

    MusicListView* _list = nullptr;
    SelectLevelScript* selectLevelDialog = nullptr;
    SongDownloads* downloads = nullptr;
    MusicListHooks* hooks = nullptr;
    Navigator* navigator = nullptr;
    // Opens the play screen watching a replay of a song opened as for a play (the screens' one way to watch,
    // ReplayWatching::watch); returns why it did not. Unset: the panel's watch does nothing.
    std::function<std::string(PlayRequest song, std::vector<std::uint8_t> replayFile)> watchReplay;
    Node* ScrolDownButton = nullptr;
    Node* ScrolDownButtonText = nullptr;
    Node* ScrolUpButton = nullptr;
    // The ad loader's music-list ads, in load order; none when unset.
    std::function<std::vector<NativeAd>()> musicListAds;

    void loadData(CategoryItem categoryItem);
    // The recycling list bound the row view at `index`.
    void HandleOnItemLoadedHandler(MyListItem& row, std::int32_t index);
    // The recycling list dropped its row views (a reset): rows are told nothing more until bound again.
    void forgetRows() { rows_.clear(); }

    void onRetryClicked() override;
    void onStartBtnClicked(const MusicItemWrapper& entry) override;
    void onDownloadClicked(const MusicItemWrapper& entry) override;
    void onPlaySampleClicked(const MusicItemWrapper& entry) override;
    void onPauseSampleClicked(const MusicItemWrapper& entry) override;
    void openAdLockLoadedSuccessfully() override;
    void startGame(const MusicItemWrapper& entry, Difficulty difficulty) override;
    void hideLevelDialog() override;
    void watchBestReplay(const MusicItemWrapper& entry) override;
    void watchReplayFile(const MusicItemWrapper& entry, std::vector<std::uint8_t> replayFile) override;
    void showLevelDialog(const MusicItemWrapper& entry);
    void onScrollDownClicked();
    void onScrollUpClicked();

    const std::vector<MusicItemWrapper>& musicsItemListData() const { return musicsItemListData_; }
    std::int32_t numOfNotDownloadedMusic() const { return numOfNotDownloadedMusic_; }
    std::int32_t numberOfnativeBannerShown() const { return numberOfnativeBannerShown_; }
    const std::optional<MusicItemWrapper>& currentPlayingSampleMusicItem() const { return currentSample_; }
    const std::optional<CategoryItem>& categoryItem() const { return categoryItem_; }
    // The player's counts over all songs, read when the songs came: the rows' locks compare against them, and they
    // change only by a play, which leaves this screen.
    const LevelCounts& allMusicLevelCounts() const { return allMusicLevelCounts_; }
    // A song is being opened: the list takes no input until it has opened or been given back.
    bool isOpeningSong() const { return opening_; }
    bool isPreviewPlaying() const { return audioSource_ && audioSource_->isPlaying(); }

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    Sequence fetchSongs(std::string url);
    void firstPageListLoaded(const std::vector<MusicItemWrapper>& serverMusicsList);
    void firstPageListFailed();
    void addAdToList();
    void resetList();
    void onDownloadSucceeded(const MusicItemWrapper& entry);
    void stopPreview();
    Sequence playFromDevice(MusicItemWrapper entry, std::uint64_t generation);
    Sequence streamPreview(MusicItemWrapper entry, std::uint64_t generation);
    void previewPlays(const MusicItemWrapper& entry, std::shared_ptr<const AudioClip> clip);
    void markSample(std::int32_t songId, bool fetching, bool playing);
    // The song's level and audio, read and checked; then the play (a heart spent) or, given `watched`, the watch
    // of that replay file (nothing spent).
    Sequence openSong(MusicItemWrapper entry, Difficulty difficulty,
                      std::optional<std::vector<std::uint8_t>> watched = std::nullopt);
    void watchOpenedSong(const PlayRequest& request, std::vector<std::uint8_t> replayFile);
    void giveBack(const std::string& why);
    void showScrollButtons();
    void noticePreviewEnd();
    void scrollTo(float target);
    void blockInput(bool blocked);

    DownloadHelper* downloadHelper_ = nullptr;
    std::optional<CategoryItem> categoryItem_;
    LevelCounts allMusicLevelCounts_;
    std::vector<MusicItemWrapper> musicsItemListData_;
    std::int32_t numOfNotDownloadedMusic_ = 0;
    std::int32_t numberOfnativeBannerShown_ = 0;
    std::optional<MusicItemWrapper> currentSample_;
    std::unique_ptr<AudioSource> audioSource_;
    // Moves on with each preview started or stopped: a preview that arrives for an older one is dropped.
    std::uint64_t previewGeneration_ = 0;
    std::set<MyListItem*> rows_;
    Notification::Subscription successSubscription_;
    bool opening_ = false;
    bool inputBlocked_ = false;
    // The scroll buttons' animation: frames left and the step each takes.
    std::int32_t scrollFramesLeft_ = 0;
    float scrollStep_ = 0;
    float scrollTarget_ = 0;
};

}  // namespace beatfall
