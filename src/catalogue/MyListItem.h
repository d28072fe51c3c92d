#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ads/rules/AdRequestOwner.h"
#include "catalogue/rules/MusicRowState.h"
#include "catalogue/rules/SongDownloadEvents.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "game/MusicItemWrapper.h"
#include "game/Notification.h"
#include "services/NativeAd.h"

namespace beatfall {

class MusicListActions;
class NativeAdService;
class Node;
class SongDownloads;

// One row of the music list, recycled by the list view (on the row's node beside its ListItemBase): a song with
// its cover, title, best reward tier, preview buttons and the one action its state allows (MusicRowState); or the
// header above the songs that are not downloaded, a native ad, or the loading / failed panel. It opens songs with
// coins or a rewarded video, and follows its song's download through SongDownloads, joined for the song it shows.
// The views are made and bound by the screen's layout.
class MyListItem : public Component {
public:
    static constexpr Color grayColor{0, 0, 0, 1};
    static constexpr Color redColor{1, 0.8470588F, 0, 1};
    static constexpr Color kDimmedText{0.39F, 0.39F, 0.39F, 1};
    static constexpr float kDimmedCover = 0.36F;
    static constexpr Color kLockText{1, 1, 1, 0.72F};
    static constexpr const char* kOpenWithVideo = "باز کردن با ویدیو";
    static constexpr const char* kTryAgain = "لطفا دوباره تلاش کنید";
    static constexpr const char* kUnlocked = "قفل این مرحله باز شد";
    static constexpr const char* kCoinsShort = " سکه کم دارید";
    static constexpr const char* kLoadingText = "در حال دریافت اطلاعات";
    static constexpr const char* kFailedText = "لطفا از اتصال دستگاه خود به اینترنت مطمئن شود و دوباره تلاش کنید";

    // Bound by the layout.
    MusicListActions* listContoller = nullptr;
    SongDownloads* downloads = nullptr;
    NativeAdService* adService = nullptr;
    std::string unlockSongPlacement;
    // The player's counts over all songs, kept current by the list page; null reads them from the records.
    const LevelCounts* allMusicLevelCounts = nullptr;

    Node* _musicItemPanel = nullptr;
    Node* _cover = nullptr;
    Node* notLoadedTexture = nullptr;
    Node* _coverBg = nullptr;
    Node* _title = nullptr;
    Node* _subTtitle = nullptr;
    Node* free = nullptr;
    // Diamonds, cups, crowns, stars: three icons each, their outline glow beside them.
    std::array<std::array<Node*, 3>, 4> tierIcons{};
    std::array<std::array<Node*, 3>, 4> tierOutlines{};
    Node* _selecetPanel_play_sample_btn = nullptr;
    Node* _selecetPanel_pause_sample_btn = nullptr;
    Node* _selecetPanel_loading_sample_btn = nullptr;
    Node* _download_button = nullptr;
    Node* _start_button = nullptr;
    Node* _buy_button = nullptr;
    Node* _buy_button_coins_count = nullptr;
    Node* _open_with_video_btn = nullptr;
    Node* _open_with_video_btn_title = nullptr;
    Node* _open_with_video_btn_progress = nullptr;
    Node* lockText = nullptr;
    Node* _adPanel = nullptr;
    Node* _adPanel_title = nullptr;
    Node* _adPanel_subTitle = nullptr;
    Node* _adPanel_btnTitle = nullptr;
    Node* _adPanel_image = nullptr;
    Node* _waitingPanel = nullptr;
    Node* _waitingPanel_progress = nullptr;
    Node* _waitingPanel_retry = nullptr;
    Node* _waitingPanel_text = nullptr;
    Node* _not_downloade_header = nullptr;

    // Called by the list.
    void setData(MusicItemWrapper entry);
    void setNotDownloadHeader();
    void setAd(std::shared_ptr<const NativeAd> nativeAd);
    void setWaiting(bool isFailed);
    // The list's preview news; each acts only for the row's own song.
    void onDownloadPreviewFinished(std::int32_t songId);
    void onDownloadPreviewFail(std::int32_t songId);
    void updateSample(const MusicItemWrapper& entry);

    // The row's buttons.
    void onPlaySampleClicked();
    void onPauseSampleClicked();
    void onDownloadClik();
    void onStartBtnClicked();
    void onUnlouckWithVideoClicked();
    void onUnlouckWithCoinClicked();
    void onRetryClicked();

    void checkAdTimer();

    const std::optional<MusicItemWrapper>& cerrentMusicItem() const { return entry_; }
    const MusicRowState::Look& look() const { return look_; }
    float adLimitRemainingTimeLeft() const { return adLimitRemainingTimeLeft_; }
    bool canLoadAd() const { return canLoadAd_; }

    void onEnable() override;
    void update() override;
    void onDestroy() override;

private:
    enum class Kind { None, Song, Header, Ad, Waiting };

    void showOnly(Kind kind);
    void showCTA();
    void showTiers();
    void showPreviewButton(MusicRowState::PreviewButton button);
    void loadCover();
    void showCover();
    void refetchBrokenCover();
    void onDownloadEvent(std::int32_t songId, SongDownloadEvents::Event event);
    void writeVideoTitle();
    MusicRowState::Download downloadState() const;

    Kind kind_ = Kind::None;
    std::optional<MusicItemWrapper> entry_;
    std::shared_ptr<const NativeAd> ad_;
    MusicRowState::Look look_;
    Notification::Subscription downloadSubscription_;
    // One fresh fetch per binding when the cached cover does not decode, so a bad server file is not fetched in a
    // loop.
    bool coverRefetched_ = false;
    float adLimitRemainingTimeLeft_ = -1;
    bool canLoadAd_ = true;
    bool videoBusy_ = false;
    AdRequestOwner adOwner_;
};

}  // namespace beatfall
