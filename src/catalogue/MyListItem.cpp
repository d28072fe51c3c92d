/*
 * Drives one recycled row of the music list, which shows a song, the header, an ad or a waiting
 * panel. Binding a song runs it through MusicRowState::decide, and the resulting look_ both paints
 * the row and decides whether download and buy taps count. Download events lead back into setData,
 * so the row is redrawn from fresh state. Since the row may be bound to something else before an
 * answer arrives, late results are compared with the current entry_ by song id. A separate
 * countdown, run by update, holds back the video unlock while the ad cap applies.
 */
#include "catalogue/MyListItem.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "ads/rules/AdFrequencyCap.h"
#include "ads/rules/MyRewardedAdLoader.h"
#include "analytics/rules/AnalyticsEvents.h"
#include "catalogue/rules/MusicListActions.h"
#include "catalogue/rules/SongDownloads.h"
#include "catalogue/rules/UnlockRules.h"
#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/runtime/Engine.h"
#include "game/GameShapes.h"
#include "game/PersianDigits.h"
#include "game/TimeUtils.h"
#include "services/NativeAdService.h"

namespace beatfall {
namespace {

void show(Node* node, bool visible) {
    if (node != nullptr) node->setActive(visible);
}

void setText(Node* node, const std::string& text) {
    // The text is assigned only when it differs, as the countdown calls this every frame.
    if (node != nullptr && node->label && node->label->text != text) node->label->text = text;
}

void setTextColor(Node* node, Color color) {
    if (node != nullptr && node->label) node->label->color = color;
}

}  // namespace

// Takes its argument by value because callers pass the row's own *entry_, which is replaced below.
void MyListItem::setData(MusicItemWrapper entry) {
    // Read before entry_ changes. A rebind of the same song keeps its cover and subscription; this
    // matters because download events call setData from inside that subscription's own callback.
    const bool sameSong = entry_ && entry_->id == entry.id && kind_ == Kind::Song;
    entry_ = std::move(entry);
    ad_.reset();
    showOnly(Kind::Song);
    if (!sameSong) {
        downloadSubscription_.cancel();
        if (downloads != nullptr) {
            const std::int32_t id = entry_->id;
            downloadSubscription_ =
                downloads->subscribe(id, [this, id](SongDownloadEvents::Event event) { onDownloadEvent(id, event); });
        }
        coverRefetched_ = false;
        // Comes after subscribing, since fetchCover may report at once, and after the flag's
        // reset, since a broken cover consults it.
        loadCover();
    }
    const MusicRowState::Download download = downloadState();
    const LevelCounts totals =
        allMusicLevelCounts != nullptr ? *allMusicLevelCounts : DBUtils::getAllMusicLevelCounts();
    // The balance is looked up only for songs with a price.
    const std::int64_t coins = entry_->coinPrice != 0 ? HeartUtils::getCoinCount() : 0;
    // The show calls below and the tap handlers read look_, so it has to be decided first.
    look_ = MusicRowState::decide(*entry_, totals, coins, download);
    setText(_title, look_.title);
    setText(_subTtitle, look_.subtitle);
    show(free, look_.free);
    showTiers();
    showPreviewButton(look_.preview);
    checkAdTimer();
    showCTA();
}

// With entry_ empty, song taps and late preview results return early.
void MyListItem::setNotDownloadHeader() {
    entry_.reset();
    ad_.reset();
    downloadSubscription_.cancel();
    showOnly(Kind::Header);
}

void MyListItem::setAd(std::shared_ptr<const NativeAd> nativeAd) {
    entry_.reset();
    downloadSubscription_.cancel();
    ad_ = std::move(nativeAd);
    // The song cover goes back to the placeholder, so a later song binding never flashes an old cover.
    show(_cover, false);
    show(notLoadedTexture, true);
    // Without an ad the row stays bound but blank: Kind::None matches none of the four panels.
    if (!ad_) {
        showOnly(Kind::None);
        return;
    }
    showOnly(Kind::Ad);
    setText(_adPanel_title, ad_->title);
    setText(_adPanel_subTitle, ad_->description);
    setText(_adPanel_btnTitle, ad_->callToAction);
    if (_adPanel_image != nullptr && _adPanel_image->sprite) {
        // The icon takes over the size of the sprite it replaces, so the layout's dimensions hold.
        _adPanel_image->sprite = GameShapes::picture(ad_->iconUrl, _adPanel_image->sprite->size, redColor);
    }
    for (Node* view : {_adPanel_title, _adPanel_subTitle, _adPanel_btnTitle, _adPanel_image}) {
        if (view == nullptr) continue;
        // Views without a button get one as large as their sprite, or 400 by 80 when they have
        // none.
        if (!view->button) view->button = Button{.size = view->sprite ? view->sprite->size : Vec2{400, 80}};
        // The ad is copied into the handler: a row rebound to a newer ad reports clicks to that one.
        view->button->onClick = [service = adService, ad = *ad_] {
            if (service != nullptr) service->recordClick(ad);
        };
    }
}

// A failed load offers retry in place of the progress sign; the two are never shown together.
void MyListItem::setWaiting(bool isFailed) {
    entry_.reset();
    ad_.reset();
    downloadSubscription_.cancel();
    showOnly(Kind::Waiting);
    show(_waitingPanel_progress, !isFailed);
    show(_waitingPanel_retry, isFailed);
    setText(_waitingPanel_text, isFailed ? kFailedText : kLoadingText);
}

// Changes just the preview flags and button, without the full rebinding of setData.
void MyListItem::onDownloadPreviewFinished(std::int32_t songId) {
    if (!entry_ || entry_->id != songId) return;
    entry_->setIsDownloadingPreview(false);
    entry_->setIsPlayingPreview(true);
    showPreviewButton(MusicRowState::PreviewButton::Pause);
}

void MyListItem::onDownloadPreviewFail(std::int32_t songId) {
    if (!entry_ || entry_->id != songId) return;
    entry_->setIsDownloadingPreview(false);
    entry_->setIsPlayingPreview(false);
    showPreviewButton(MusicRowState::PreviewButton::Play);
}

// Copies only the two preview flags, leaving the rest of the row's entry alone. The empty counts,
// zero coins and default download suffice because only the preview field of the decision is used.
void MyListItem::updateSample(const MusicItemWrapper& entry) {
    if (!entry_ || entry_->id != entry.id) return;
    entry_->setIsDownloadingPreview(entry.isDownloadingPreviewNow());
    entry_->setIsPlayingPreview(entry.isPlayingPreviewNow());
    showPreviewButton(MusicRowState::decide(*entry_, {}, 0, {}).preview);
}

void MyListItem::onPlaySampleClicked() {
    // A tap while the preview is being fetched is ignored; one while it plays counts as a pause.
    if (!entry_ || entry_->isDownloadingPreviewNow()) return;
    if (entry_->isPlayingPreviewNow()) {
        onPauseSampleClicked();
        return;
    }
    // Shown before the list is told, so an answer given within that call is not overwritten by the
    // loading sign.
    showPreviewButton(MusicRowState::PreviewButton::Loading);
    if (listContoller != nullptr) listContoller->onPlaySampleClicked(*entry_);
}

void MyListItem::onPauseSampleClicked() {
    if (!entry_) return;
    showPreviewButton(MusicRowState::PreviewButton::Play);
    if (listContoller != nullptr) listContoller->onPauseSampleClicked(*entry_);
}

void MyListItem::onDownloadClik() {
    if (!entry_ || look_.action != MusicRowState::Action::Download) return;
    if (listContoller != nullptr) listContoller->onDownloadClicked(*entry_);
    if (downloads != nullptr) downloads->startDownload(*entry_);
    // Rebinding comes last so that downloadState sees the chain just started and the download
    // button gives way.
    setData(*entry_);
}

void MyListItem::onStartBtnClicked() {
    if (!entry_ || _start_button == nullptr || !_start_button->activeInHierarchy()) return;
    if (listContoller != nullptr) listContoller->onStartBtnClicked(*entry_);
}

void MyListItem::onUnlouckWithVideoClicked() {
    // One video at a time, and none while the cap's countdown runs.
    if (!entry_ || !canLoadAd_ || videoBusy_) return;
    videoBusy_ = true;
    show(_open_with_video_btn_title, false);
    show(_open_with_video_btn_progress, true);
    // The song is the one tapped now: the row may show another by the time the video closes.
    const MusicItemWrapper tapped = *entry_;
    // Undoes the busy state set above; the failure callback runs it too, before its toast.
    auto restore = [this] {
        videoBusy_ = false;
        show(_open_with_video_btn_title, true);
        show(_open_with_video_btn_progress, false);
    };
    MyRewardedAdLoader::load(
        unlockSongPlacement,
        [this, tapped] {
            // The unlock goes to the tapped song whatever the row shows now; only the redraw
            // depends on the row still showing it.
            UnlockRules::setUnlocked(tapped);
            AdFrequencyCap::increaseAdCount();
            if (entry_ && entry_->id == tapped.id) setData(*entry_);
            // Asked after the ad was counted, so a wait caused by this very ad starts its
            // countdown here.
            checkAdTimer();
            if (listContoller != nullptr) listContoller->openAdLockLoadedSuccessfully();
        },
        restore,
        [this, restore] {
            restore();
            engine().platform().toast(kTryAgain);
        },
        &adOwner_);
}

void MyListItem::onUnlouckWithCoinClicked() {
    if (!entry_ || look_.action != MusicRowState::Action::Buy) return;
    const MusicItemWrapper tapped = *entry_;
    // The balance is read anew, as look_ may date from an earlier binding. With a price of 500 and
    // 320 coins, 180 are missing and the toast says so; with 500 coins the result is 0 and the
    // purchase goes on.
    const std::int64_t missing = static_cast<std::int64_t>(tapped.coinPrice) - HeartUtils::getCoinCount();
    if (missing > 0) {
        engine().platform().toast(PersianDigits::of(missing) + kCoinsShort);
        return;
    }
    HeartUtils::decreaseCoin(tapped.coinPrice);
    UnlockRules::setUnlocked(tapped);
    engine().platform().toast(kUnlocked);
    // The row is decided again now that the song is unlocked, which replaces the buy button.
    setData(tapped);
    // Reported after the purchase is complete, so an exception here costs only the analytics
    // entry.
    try {
        AnalyticsEvents::spendCoins(tapped.coinPrice, "UnLockMusic" + std::to_string(tapped.id));
    } catch (const std::exception& error) {
        Log::debug("the song unlock's analytics failed: ", error.what());
    }
}

void MyListItem::onRetryClicked() {
    if (listContoller != nullptr) listContoller->onRetryClicked();
}

// Songs that need no video or are already unlocked skip the query. A positive wait closes the
// video button; only writeVideoTitle opens it again.
void MyListItem::checkAdTimer() {
    if (!entry_ || entry_->viedoNeeded == 0 || UnlockRules::isUnlocked(*entry_)) return;
    adLimitRemainingTimeLeft_ = AdFrequencyCap::canLoadAd();
    if (adLimitRemainingTimeLeft_ > 0) canLoadAd_ = false;
    writeVideoTitle();
}

// A row switched back on asks for the wait afresh instead of trusting the count it was left with.
void MyListItem::onEnable() {
    if (entry_) checkAdTimer();
}

void MyListItem::update() {
    // Back from the background: the frames stopped while away, so the wait is asked for again.
    if (engine().input().focusGained()) checkAdTimer();
    // Below zero the countdown is over and the title is no longer rewritten. From 1.0 with frames
    // of 0.5, the count goes 0.5, 0, -0.5, and the third frame opens the button.
    if (adLimitRemainingTimeLeft_ < 0) return;
    adLimitRemainingTimeLeft_ -= static_cast<float>(engine().time().frameTime());
    writeVideoTitle();
}

// The subscription's handler captures this, so it must not outlive the row.
void MyListItem::onDestroy() { downloadSubscription_.cancel(); }

void MyListItem::writeVideoTitle() {
    // Zero still counts as waiting; the button opens only once the count is negative.
    if (adLimitRemainingTimeLeft_ >= 0) {
        setText(_open_with_video_btn_title, PersianDigits::of(TimeUtils::capCountdown(adLimitRemainingTimeLeft_)));
        return;
    }
    if (!canLoadAd_) canLoadAd_ = true;
    setText(_open_with_video_btn_title, kOpenWithVideo);
}

void MyListItem::showOnly(Kind kind) {
    // Remembered for setData, whose same-song test requires that the row was showing a song.
    kind_ = kind;
    show(_musicItemPanel, kind == Kind::Song);
    show(_not_downloade_header, kind == Kind::Header);
    show(_adPanel, kind == Kind::Ad);
    show(_waitingPanel, kind == Kind::Waiting);
}

// Paints from look_ alone. The action picks at most one of five controls, and the others are
// hidden explicitly because a recycled row still carries the last song's.
void MyListItem::showCTA() {
    if (!entry_) return;
    using Action = MusicRowState::Action;
    show(_open_with_video_btn, look_.action == Action::OpenWithVideo);
    show(_buy_button, look_.action == Action::Buy);
    show(lockText, look_.action == Action::LockText);
    show(_download_button, look_.action == Action::Download);
    show(_start_button, look_.action == Action::Start);
    if (look_.action == Action::Buy) {
        setText(_buy_button_coins_count, PersianDigits::of(look_.actionText));
        // An affordable price is written in redColor, one beyond the balance in white.
        setTextColor(_buy_button_coins_count, look_.affordable ? redColor : Color::white());
    }
    if (look_.action == Action::LockText) {
        setText(lockText, PersianDigits::of(look_.actionText));
        // A running download reads bright; a requirement reads soft, like the dimmed row around it.
        setTextColor(lockText, look_.access == AccessState::Downloading ? Color::white() : kLockText);
    }
    // Both the dimmed and the normal values are written each time, otherwise a recycled row would
    // keep the previous song's dimming.
    const Color text = look_.dimmed ? kDimmedText : Color::white();
    setTextColor(_title, text);
    setTextColor(_subTtitle, text);
    if (_coverBg != nullptr) _coverBg->alpha = look_.dimmed ? kDimmedCover : 1.0F;
}

void MyListItem::showTiers() {
    // Diamonds, cups, crowns, stars: the order of tierIcons.
    static constexpr MusicRowState::Tier kOrder[] = {MusicRowState::Tier::Diamond, MusicRowState::Tier::Cup,
                                                     MusicRowState::Tier::Crown, MusicRowState::Tier::Star};
    // Position in tierIcons selects the entry of kOrder, so the two must agree in length and
    // order. For Crown with a tierCount of 2, the third set appears with two icons in redColor and
    // outlined and the last one gray, while the other sets are hidden.
    for (std::size_t tier = 0; tier < tierIcons.size(); ++tier) {
        const bool shown = look_.tier == kOrder[tier];
        for (std::size_t i = 0; i < 3; ++i) {
            const bool gold = shown && static_cast<std::int32_t>(i) < look_.tierCount;
            Node* icon = tierIcons[tier][i];
            show(icon, shown);
            if (icon != nullptr && icon->sprite) icon->sprite->color = gold ? redColor : grayColor;
            show(tierOutlines[tier][i], gold);
        }
    }
}

void MyListItem::showPreviewButton(MusicRowState::PreviewButton button) {
    show(_selecetPanel_play_sample_btn, button == MusicRowState::PreviewButton::Play);
    show(_selecetPanel_pause_sample_btn, button == MusicRowState::PreviewButton::Pause);
    show(_selecetPanel_loading_sample_btn, button == MusicRowState::PreviewButton::Loading);
}

void MyListItem::loadCover() {
    // The placeholder stands until showCover runs, either right away for a whole file or later on
    // CoverReady.
    show(_cover, false);
    show(notLoadedTexture, true);
    if (!entry_ || downloads == nullptr) return;
    switch (downloads->cachedCover(entry_->id)) {
        case SongDownloads::CachedCover::Whole: showCover(); break;
        case SongDownloads::CachedCover::Missing: downloads->fetchCover(entry_->id); break;
        case SongDownloads::CachedCover::Broken: refetchBrokenCover(); break;
    }
}

// Expects entry_ and downloads to be set; loadCover and onDownloadEvent make sure of both.
void MyListItem::showCover() {
    if (_cover != nullptr && _cover->sprite) {
        _cover->sprite->shape = Shape::Image;
        _cover->sprite->image = downloads->coverPath(entry_->id).string();
        _cover->sprite->color = Color::white();
    }
    show(_cover, true);
    show(notLoadedTexture, false);
}

void MyListItem::refetchBrokenCover() {
    // A cached cover that does not decode is dropped and fetched again, once for this binding.
    Log::warning("the cover of song ", entry_->id, " does not decode; fetching it again");
    std::error_code error;
    std::filesystem::remove(downloads->coverPath(entry_->id), error);
    // A second broken file is deleted but not requested again, which stops an endless loop when
    // the server's picture itself is bad. Binding another song clears the flag.
    if (!coverRefetched_) {
        coverRefetched_ = true;
        downloads->fetchCover(entry_->id);
    }
}

void MyListItem::onDownloadEvent(std::int32_t songId, SongDownloadEvents::Event event) {
    if (!entry_ || entry_->id != songId) return;
    switch (event) {
        // The event carries no number: setData reads the current progress through downloadState.
        case SongDownloadEvents::Event::Progress: setData(*entry_); break;
        case SongDownloadEvents::Event::Success:
            // The row holds its own copy of the song, so the result is written there before the
            // row is decided again.
            entry_->setMusicDownloaded(true);
            entry_->setDownloadProgress(MusicItemWrapper::kProgressFinished);
            setData(*entry_);
            break;
        case SongDownloadEvents::Event::Fail:
            entry_->setDownloadProgress(MusicItemWrapper::kProgressIdle);
            setData(*entry_);
            break;
        case SongDownloadEvents::Event::CoverReady:
            // The content client knows the fetched file whole without reading it again.
            if (downloads->cachedCover(songId) == SongDownloads::CachedCover::Whole) {
                showCover();
            } else {
                refetchBrokenCover();
            }
            break;
        // The placeholder set by loadCover simply stays.
        case SongDownloadEvents::Event::CoverFailed: break;
    }
}

// Asks the content client each time instead of the entry, so a song whose download began before
// this binding shows its true progress.
MusicRowState::Download MyListItem::downloadState() const {
    if (downloads == nullptr || !entry_) return {};
    return {downloads->isRunning(entry_->id), downloads->progress(entry_->id)};
}

}  // namespace beatfall
