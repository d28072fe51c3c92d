/*
 * Drives a category's song list, from fetching its rows through playing previews to opening a
 * chosen song for play or for watching a replay. loadData starts the fetch, whose answer is merged
 * with the songs stored on the device into musicsItemListData_; row widgets are bound from that
 * data by index and are later told of changes by song id. Slow work runs as sequences, and two
 * pieces of shared state keep them in order. previewGeneration_ makes an outdated preview load
 * drop its result, and opening_ shuts out further taps from the moment a song starts to open until
 * it is given back or the screen goes.
 */
#include "catalogue/ListController.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>

#include "analytics/rules/AnalyticsEvents.h"
#include "catalogue/DownloadHelper.h"
#include "catalogue/MyListItem.h"
#include "catalogue/SelectLevelScript.h"
#include "catalogue/rules/ContentAnswerError.h"
#include "catalogue/rules/MusicListHooks.h"
#include "catalogue/rules/MusicListRows.h"
#include "catalogue/rules/MusicListView.h"
#include "catalogue/rules/SongDownloads.h"
#include "catalogue/rules/SongFilesCheck.h"
#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/TextFile.h"
#include "engine/audio/AudioLoad.h"
#include "engine/audio/Mixer.h"
#include "engine/runtime/Engine.h"
#include "game/ContentCache.h"
#include "game/Navigator.h"
#include "game/PersianDigits.h"
#include "level/rules/LevelValidator.h"
#include "play/rules/BestReplays.h"

namespace beatfall {
namespace {

// Resource names of the tutorial song. It is read from the game's resources, while other songs
// come from ContentCache, so the code that deletes an unreadable cached file has to leave it out.
constexpr const char* kTutorialLevel = "data/1";
constexpr const char* kTutorialAudio = "Musics/1";
constexpr const char* kTutorialPreview = "Musics/Previews/1";

// Uses the error_code form, so a failed deletion is logged instead of throwing into the sequence
// that is giving a song back. A file that is already gone counts as no error.
void removeFile(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error) Log::warning("cannot delete ", file.string(), ": ", error.message());
}

}  // namespace

void ListController::start() {
    numberOfnativeBannerShown_ = 0;
    downloadHelper_ = DownloadHelper::Instance();
    if (downloadHelper_ != nullptr) {
        // The callback holds `this`, and the helper outlives the screen, so onDestroy has to
        // cancel the subscription.
        successSubscription_ = downloadHelper_->onDownloadSuccess().subscribe(
            [this](const MusicItemWrapper& entry) { onDownloadSucceeded(entry); });
    }
    audioSource_ = engine().mixer().createSource();
}

void ListController::onDestroy() {
    successSubscription_.cancel();
    // A preview still streaming is for this list only.
    if (downloadHelper_ != nullptr && DownloadHelper::Instance() == downloadHelper_) {
        // Reached only while the remembered pointer is still the live helper. At shutdown the
        // helper may go first, and the pointer must not be used then.
        downloadHelper_->cancelPreviewDownload();
    }
    if (audioSource_) audioSource_->stop();
    // A song that opened, or a replay that was accepted, does not pass through giveBack, so its
    // input blocker is released here. Without this the next screen would stay blocked.
    blockInput(false);
}

void ListController::loadData(CategoryItem categoryItem) {
    // Copied before categoryItem is moved from in the next statement. The item itself is kept
    // because a retry needs its address again.
    std::string url = categoryItem.musicList;
    categoryItem_ = std::move(categoryItem);
    MusicItemWrapper loading;
    loading.id = MusicItemWrapper::kLoadingRowId;
    // The list starts as a single loading row. firstPageListFailed looks for that row at the end
    // of the list and turns it into the retry row.
    musicsItemListData_ = {loading};
    numOfNotDownloadedMusic_ = 0;
    resetList();
    startSequence(fetchSongs(std::move(url)));
}

Sequence ListController::fetchSongs(std::string url) {
    if (downloadHelper_ == nullptr) downloadHelper_ = DownloadHelper::Instance();
    if (downloadHelper_ == nullptr) {
        Log::warning("no content client: the song list cannot be fetched");
        firstPageListFailed();
        co_return;
    }
    // Runs inside this component's sequence, so a screen that goes stops the fetch and neither
    // callback meets a destroyed `this`.
    Sequence fetch = downloadHelper_->getFirstPageListIEnumerator(
        std::move(url), [this](const std::vector<MusicItemWrapper>& songs) { firstPageListLoaded(songs); },
        [this] { firstPageListFailed(); });
    co_await std::move(fetch);
}

void ListController::firstPageListLoaded(const std::vector<MusicItemWrapper>& serverMusicsList) {
    // An empty answer counts as a failure, so the player gets the retry row instead of a blank
    // list.
    if (serverMusicsList.empty()) {
        firstPageListFailed();
        return;
    }
    std::vector<MusicItemWrapper> stored;
    try {
        allMusicLevelCounts_ = DBUtils::getAllMusicLevelCounts();
        stored = DBUtils::getDbMusic(true, true);
    } catch (const std::exception& error) {
        // stored stays empty when the read throws, and the server's songs are still listed. Losing
        // the download marks is milder than losing the whole list.
        Log::error("the downloaded songs cannot be read; every song shows as not downloaded: ", error.what());
    }
    musicsItemListData_ = MusicListRows::build(serverMusicsList, stored);
    numOfNotDownloadedMusic_ = MusicListRows::notDownloadedCount(musicsItemListData_);
    addAdToList();
    resetList();
}

// Changes the id of the last row only, and only when it is the loading row. With no such row the
// data stays as it is and the list is merely drawn again.
void ListController::firstPageListFailed() {
    if (!musicsItemListData_.empty() && musicsItemListData_.back().id == MusicItemWrapper::kLoadingRowId) {
        musicsItemListData_.back().id = MusicItemWrapper::kRetryRowId;
    }
    resetList();
}

void ListController::onRetryClicked() {
    if (opening_ || !categoryItem_) return;
    // The retry row becomes a loading row before the fetch starts, so a second quick tap fails
    // this check and no second fetch runs beside the first.
    if (musicsItemListData_.empty() || musicsItemListData_.back().id != MusicItemWrapper::kRetryRowId) return;
    musicsItemListData_.back().id = MusicItemWrapper::kLoadingRowId;
    resetList();
    startSequence(fetchSongs(categoryItem_->musicList));
}

void ListController::addAdToList() {
    numberOfnativeBannerShown_ = 0;
    const std::vector<NativeAd> ads = musicListAds ? musicListAds() : std::vector<NativeAd>{};
    try {
        // numberOfnativeBannerShown_ doubles as the index of the next ad. With two ads the first
        // two calls give ads[0] and ads[1], and the third gives null. The shared pointer holds its
        // own copy, since `ads` ends with this method.
        MusicListRows::insertAds(musicsItemListData_, [&]() -> std::shared_ptr<const NativeAd> {
            if (static_cast<std::size_t>(numberOfnativeBannerShown_) >= ads.size()) return nullptr;
            return std::make_shared<const NativeAd>(ads[static_cast<std::size_t>(numberOfnativeBannerShown_++)]);
        });
    } catch (const std::exception& error) {
        // Ad trouble is only logged, so firstPageListLoaded still reaches resetList and the songs
        // appear.
        Log::debug("the music list's ad rows stopped: ", error.what());
    }
}

void ListController::resetList() {
    // Emptied before the list is reset, because binding fills the set again through
    // HandleOnItemLoadedHandler; clearing it afterwards could drop rows just bound.
    rows_.clear();
    if (_list != nullptr) _list->resetRows(static_cast<std::int32_t>(musicsItemListData_.size()));
}

void ListController::HandleOnItemLoadedHandler(MyListItem& row, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= musicsItemListData_.size()) return;
    // Remembers the widget, not the entry it shows. A widget can be bound to another index later,
    // which is why previews are reported to the rows together with a song id.
    rows_.insert(&row);
    const MusicItemWrapper& entry = musicsItemListData_[static_cast<std::size_t>(index)];
    // Special ids mark rows that are not songs. The retry and loading rows share one look, told
    // apart by the flag: true for retry, false for loading.
    switch (entry.id) {
        case MusicItemWrapper::kRetryRowId: row.setWaiting(true); break;
        case MusicItemWrapper::kLoadingRowId: row.setWaiting(false); break;
        case MusicItemWrapper::kAdRowId: row.setAd(entry.getNativeAdResponseId()); break;
        case MusicItemWrapper::kHeaderRowId: row.setNotDownloadHeader(); break;
        default: row.setData(entry); break;
    }
}

// Starts the preview and opens the level dialog together when the song's files are on the device.
// The tutorial skips the file check, as it is not in the cache.
void ListController::onStartBtnClicked(const MusicItemWrapper& entry) {
    if (opening_) return;
    if (downloads != nullptr && downloads->isRunning(entry.id)) return;
    if (entry.id == MusicItemWrapper::kTutorialId || DownloadHelper::checkMuiscFiles(entry)) {
        if (hooks != nullptr) hooks->stopMenuMusic();
        // Has to come before previewGeneration_ is read below: stopPreview raises the count, and a
        // sequence started with the old number would drop its own clip.
        stopPreview();
        currentSample_ = entry;
        markSample(entry.id, true, false);
        startSequence(playFromDevice(entry, previewGeneration_));
        showLevelDialog(entry);
        return;
    }
    // A file went missing behind the start button: the chain restores it.
    onPauseSampleClicked(entry);
    if (downloads != nullptr) downloads->startDownload(entry);
}

void ListController::onDownloadClicked(const MusicItemWrapper& entry) {
    if (opening_) return;
    onPauseSampleClicked(entry);
}

void ListController::onPlaySampleClicked(const MusicItemWrapper& entry) {
    if (opening_) return;
    // currentSample_ is set wherever a preview is started, so when it is empty there is nothing to
    // stop. The earlier song is marked off before the new one is marked on; tapping the same song
    // again therefore leaves it marked as fetching.
    if (currentSample_) {
        const MusicItemWrapper earlier = *currentSample_;
        stopPreview();
        markSample(earlier.id, false, false);
    }
    currentSample_ = entry;
    markSample(entry.id, true, false);
    if (entry.id == MusicItemWrapper::kTutorialId || DownloadHelper::checkMuiscFiles(entry)) {
        startSequence(playFromDevice(entry, previewGeneration_));
    } else {
        startSequence(streamPreview(entry, previewGeneration_));
    }
}

void ListController::onPauseSampleClicked(const MusicItemWrapper& entry) {
    stopPreview();
    markSample(entry.id, false, false);
}

// Ends whatever preview is playing, loading or streaming, but leaves the rows' marks to the
// caller. Raising the count makes loads under way outdated: one started with 4 finds 5 when it
// finishes and leaves without playing.
void ListController::stopPreview() {
    ++previewGeneration_;
    if (audioSource_ && audioSource_->isPlaying()) audioSource_->stop();
    if (downloadHelper_ != nullptr) downloadHelper_->cancelPreviewDownload();
}

// Takes the entry by value because the sequence outlives the call, and the caller's entry may be
// gone after the first wait.
Sequence ListController::playFromDevice(MusicItemWrapper entry, std::uint64_t generation) {
    std::optional<std::filesystem::path> file;
    if (entry.id == MusicItemWrapper::kTutorialId) {
        file = engine().resources().find(kTutorialPreview);
    } else {
        try {
            file = ContentCache::onDevice().previewFile(entry.id);
        } catch (const std::exception& error) {
            Log::warning("no preview folder: ", error.what());
        }
    }
    // The row was marked as fetching before this sequence started, so leaving without a file has
    // to clear that mark or the row would go on waiting.
    if (!file) {
        markSample(entry.id, false, false);
        co_return;
    }
    auto load = std::make_unique<AudioLoad>(*file);
    co_await until([&load] { return load->isDone(); });
    // Leaves without touching the marks. They may already belong to a newer preview, even one of
    // the same song, and clearing them would make that one look stopped.
    if (generation != previewGeneration_) co_return;
    if (!load->clip()) {
        Log::warning("the preview of song ", entry.id, " does not play: ", load->error());
        markSample(entry.id, false, false);
        co_return;
    }
    previewPlays(entry, load->clip());
}

Sequence ListController::streamPreview(MusicItemWrapper entry, std::uint64_t generation) {
    if (downloadHelper_ == nullptr) downloadHelper_ = DownloadHelper::Instance();
    if (downloadHelper_ == nullptr) {
        markSample(entry.id, false, false);
        co_return;
    }
    Sequence stream = downloadHelper_->downloadPreviewClip(
        [this, generation](std::shared_ptr<const AudioClip> clip, const MusicItemWrapper& song) {
            // Compares the number captured when the stream was started with the current one, so a
            // clip that arrives after another tap does not replace the newer preview.
            if (generation == previewGeneration_) previewPlays(song, std::move(clip));
        },
        [this, generation](const MusicItemWrapper& song) {
            if (generation != previewGeneration_) return;
            markSample(song.id, false, false);
            for (MyListItem* row : rows_) row->onDownloadPreviewFail(song.id);
        },
        entry);
    co_await std::move(stream);
}

// The common end of playFromDevice and streamPreview; both check the generation before calling it.
// For a tapped sample the menu music stops only here, when there is a clip to play, so a preview
// that fails leaves the music running.
void ListController::previewPlays(const MusicItemWrapper& entry, std::shared_ptr<const AudioClip> clip) {
    if (!audioSource_) return;
    if (audioSource_->isPlaying()) audioSource_->stop();
    audioSource_->setClip(std::move(clip));
    audioSource_->setVolume(1);
    audioSource_->setLoop(false);
    markSample(entry.id, false, true);
    if (hooks != nullptr) hooks->stopMenuMusic();
    audioSource_->play();
    for (MyListItem* row : rows_) row->onDownloadPreviewFinished(entry.id);
}

// Writes the state in three places: the list data, from which rows bound later are drawn;
// currentSample_, which noticePreviewEnd reads; and the widgets already bound. The widgets get a
// bare entry with just the id and the two flags, so its other fields must not be taken for the
// song's.
void ListController::markSample(std::int32_t songId, bool fetching, bool playing) {
    for (MusicItemWrapper& entry : musicsItemListData_) {
        if (entry.id != songId) continue;
        entry.setIsDownloadingPreview(fetching);
        entry.setIsPlayingPreview(playing);
    }
    if (currentSample_ && currentSample_->id == songId) {
        currentSample_->setIsDownloadingPreview(fetching);
        currentSample_->setIsPlayingPreview(playing);
    }
    MusicItemWrapper told;
    told.id = songId;
    told.setIsDownloadingPreview(fetching);
    told.setIsPlayingPreview(playing);
    for (MyListItem* row : rows_) row->updateSample(told);
}

void ListController::openAdLockLoadedSuccessfully() {
    if (_list != nullptr) _list->rebindRows();
}

// Matches by id, since the helper reports its own copy of the entry. The song keeps its place in
// the list until the rows are next built, but the count beside the scroll-down button drops at
// once.
void ListController::onDownloadSucceeded(const MusicItemWrapper& entry) {
    for (MusicItemWrapper& row : musicsItemListData_) {
        if (row.id != entry.id) continue;
        row.setMusicDownloaded(true);
        row.setDownloadProgress(MusicItemWrapper::kProgressFinished);
    }
    numOfNotDownloadedMusic_ = MusicListRows::notDownloadedCount(musicsItemListData_);
}

void ListController::showLevelDialog(const MusicItemWrapper& entry) {
    // Set before the dialog is filled or switched on, so that it does not open on the song chosen
    // before.
    SelectLevelScript::setSelectedMusicItemWrapper(entry);
    if (selectLevelDialog == nullptr) return;
    if (selectLevelDialog->node().activeSelf()) {
        selectLevelDialog->fill();
    } else {
        selectLevelDialog->node().setActive(true);
    }
}

void ListController::hideLevelDialog() {
    if (opening_) return;
    if (selectLevelDialog != nullptr) selectLevelDialog->node().setActive(false);
}

// Turns a tap into an opening song. The refusals come before opening_ is set, so a player without
// a heart can still use the list. The heart is only looked at here; openSong spends it once the
// song has proved playable.
void ListController::startGame(const MusicItemWrapper& entry, Difficulty difficulty) {
    if (opening_) return;
    if (downloads != nullptr && downloads->isRunning(entry.id)) {
        Log::warning("song ", entry.id, " is still downloading; it cannot be started");
        return;
    }
    if (!HeartUtils::hasAnyHeart()) {
        if (hooks != nullptr) {
            hooks->openNoHeartDialog(entry, difficulty);
        } else {
            Log::warning("no heart left and no heart dialog to offer one");
        }
        return;
    }
    if (selectLevelDialog != nullptr) selectLevelDialog->node().setActive(false);
    // From here on, taps that check opening_ are ignored. A failed opening must pass through
    // giveBack or watchOpenedSong, which clear both the flag and the input blocker.
    opening_ = true;
    blockInput(true);
    stopPreview();
    if (hooks != nullptr) hooks->songOpening();
    startSequence(openSong(entry, difficulty));
}

// A missing or unreadable kept file reads as no bytes, which the watch refuses with its reason.
void ListController::watchBestReplay(const MusicItemWrapper& entry) {
    if (opening_ || !watchReplay) return;
    std::ifstream in(BestReplays::fileOf(engine().paths().dataDir, entry.id), std::ios::binary);
    watchReplayFile(entry, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

void ListController::watchReplayFile(const MusicItemWrapper& entry, std::vector<std::uint8_t> replayFile) {
    if (opening_ || !watchReplay) return;
    if (downloads != nullptr && downloads->isRunning(entry.id)) return;
    if (selectLevelDialog != nullptr) selectLevelDialog->node().setActive(false);
    opening_ = true;
    blockInput(true);
    stopPreview();
    if (hooks != nullptr) hooks->songOpening();
    // Watching takes no heart, so none is checked on this path. The difficulty given here merely
    // fills the request, as the replay brings its own.
    startSequence(openSong(entry, Difficulty::medium(), std::move(replayFile)));
}

// The watch takes the replay's own difficulty; a refused replay gives the song back with the reason shown.
void ListController::watchOpenedSong(const PlayRequest& request, std::vector<std::uint8_t> replayFile) {
    const std::string refused = watchReplay(request, std::move(replayFile));
    // An empty answer means the watch was accepted. opening_ and the blocker then stay set on
    // purpose until this list is destroyed.
    if (refused.empty()) return;
    Log::warning("the replay of song ", request.level.id, " cannot be watched: ", refused);
    opening_ = false;
    blockInput(false);
    if (hooks != nullptr) hooks->songGivenBack();
}

// The song's level and audio are read and checked first; only a song that will play costs a heart.
Sequence ListController::openSong(MusicItemWrapper entry, Difficulty difficulty,
                                  std::optional<std::vector<std::uint8_t>> watched) {
    PlayRequest request{.leaderboardId = entry.leaderboardId, .msl = entry.msl, .difficulty = difficulty};
    std::optional<std::filesystem::path> levelFile;
    std::optional<std::filesystem::path> audioFile;
    std::optional<std::string> levelText;
    if (entry.id == MusicItemWrapper::kTutorialId) {
        levelText = engine().resources().text(kTutorialLevel);
        audioFile = engine().resources().find(kTutorialAudio);
    } else {
        try {
            const ContentCache cache = ContentCache::onDevice();
            levelFile = cache.metadataFile(entry.id);
            audioFile = cache.musicFile(entry.id);
            levelText = TextFile::read(*levelFile);
        } catch (const std::exception& error) {
            // Nothing is deleted here: a cache that cannot be reached says nothing about whether
            // the song's files are good.
            co_return giveBack(std::string("the cache cannot be read: ") + error.what());
        }
    }
    if (!levelText) {
        co_return giveBack("the level file of song " + std::to_string(entry.id) + " cannot be read");
    }
    try {
        request.level = entry.id == MusicItemWrapper::kTutorialId ? MusicItem::fromJson(*levelText)
                                                                  : SongFilesCheck::levelOf(*levelText);
    } catch (const std::exception& error) {
        // With the bad file gone, checkMuiscFiles no longer finds the song complete, so the next
        // tap on start downloads it again. levelFile is empty for the tutorial, whose resource is
        // left alone.
        if (levelFile) removeFile(*levelFile);
        co_return giveBack("the level file of song " + std::to_string(entry.id) + " does not read: " + error.what());
    }
    if (!audioFile) co_return giveBack("song " + std::to_string(entry.id) + " has no audio");
    auto load = std::make_unique<AudioLoad>(*audioFile, AudioLoad::Kind::Streamed);
    co_await until([&load] { return load->isDone(); });
    if (!load->clip()) {
        // audioFile is set for the tutorial too, so the id has to be checked before deleting,
        // unlike with levelFile.
        if (entry.id != MusicItemWrapper::kTutorialId) removeFile(*audioFile);
        co_return giveBack("the audio of song " + std::to_string(entry.id) + " does not play: " + load->error());
    }
    request.audioClip = load->clip();
    // The level is checked against the length of the loaded clip, which is why the audio is opened
    // first. Only the first refusal is logged.
    const std::vector<std::string> refusals =
        LevelValidator::refusalsOf(request.level, {}, request.audioClip->lengthSeconds());
    if (!refusals.empty()) {
        if (levelFile) removeFile(*levelFile);
        co_return giveBack("the level of song " + std::to_string(entry.id) + " cannot be played: " + refusals.front());
    }
    // A watched replay leaves here, ahead of the second heart check, the analytics and the
    // spending.
    if (watched) {
        watchOpenedSong(request, std::move(*watched));
        co_return;
    }
    // Loading spans several frames, so the heart startGame saw may be gone by now.
    if (!HeartUtils::hasAnyHeart()) co_return giveBack("the last heart went while the song opened");
    try {
        AnalyticsEvents::startMusic(entry.title);
    } catch (const std::exception& error) {
        Log::debug("the play start's analytics failed: ", error.what());
    }
    if (hooks != nullptr) hooks->goToNextColor();
    if (navigator == nullptr) co_return giveBack("no way to the play screen");
    // The wallet reports the heart's spend itself; the screen shows a fixed while after it.
    bool spent = false;
    // The callback may refer to `spent` because the variable lives in this sequence's frame while
    // it waits. A heart is returned only if decreaseHeart reported true; a callback that did not
    // run, or a spend that was refused, adds none.
    co_await navigator->openPlayHeld(request, kHoldBeforePlaySeconds, [&spent] { spent = HeartUtils::decreaseHeart(); });
    // Still here: the play screen did not open, and the heart it took comes back.
    if (spent) HeartUtils::increaseHeart(1);
    giveBack("the play screen did not load");
}

// Undoes what startGame or watchReplayFile set up. The reason goes to the log, while the player
// sees a general toast. `co_return giveBack(...)` is allowed because the call yields void: it runs
// first, then the sequence ends.
void ListController::giveBack(const std::string& why) {
    Log::warning("the song did not open; the heart is kept: ", why);
    engine().platform().toast(MyListItem::kTryAgain);
    opening_ = false;
    blockInput(false);
    if (hooks != nullptr) hooks->songGivenBack();
    if (_list != nullptr) _list->rebindRows();
}

void ListController::blockInput(bool blocked) {
    // Keeps adding and removing the blocker strictly paired. After giveBack has released it, the
    // call from onDestroy does nothing, so a blocker held by someone else is not removed.
    if (blocked == inputBlocked_) return;
    inputBlocked_ = blocked;
    if (blocked) {
        engine().input().addScreenBlocker();
    } else {
        engine().input().removeScreenBlocker();
    }
}

void ListController::update() {
    if (scrollFramesLeft_ > 0 && _list != nullptr) {
        --scrollFramesLeft_;
        // The last step sets the exact target instead of adding another step, so rounding errors
        // do not leave the list slightly off. Moving comes before showScrollButtons, which then
        // judges the new offset.
        _list->setOffset(scrollFramesLeft_ == 0 ? scrollTarget_ : _list->offset() + scrollStep_);
    }
    showScrollButtons();
    noticePreviewEnd();
}

// A preview that played to its end gives its row the play button back, so a tap plays it again.
void ListController::noticePreviewEnd() {
    if (!currentSample_ || !currentSample_->isPlayingPreviewNow() || !audioSource_) return;
    // A held source is not playing either, but its preview has not ended, so its row keeps the
    // playing mark.
    if (audioSource_->isPlaying() || audioSource_->isHeld()) return;
    markSample(currentSample_->id, false, false);
}

void ListController::showScrollButtons() {
    const std::optional<std::size_t> header = MusicListRows::headerIndex(musicsItemListData_);
    // Only a list longer than its window needs a way down to the header or back up.
    if (!header || _list == nullptr || _list->maxOffset() <= 0) {
        if (ScrolUpButton != nullptr) ScrolUpButton->setActive(false);
        if (ScrolDownButton != nullptr) ScrolDownButton->setActive(false);
        return;
    }
    const float headerAt = _list->rowPosition(static_cast<std::int32_t>(*header));
    const float offset = _list->offset();
    // The second condition serves a header so near the end that the list cannot scroll up to it.
    // If the header's threshold were 880 but the largest offset 700, reaching 700 counts as past
    // it; otherwise the down button would stay on with nowhere to go.
    const bool pastHeader = offset >= headerAt - kHeaderRowSize - kHeaderMargin || offset >= _list->maxOffset();
    if (ScrolUpButton != nullptr) ScrolUpButton->setActive(pastHeader);
    if (ScrolDownButton != nullptr) ScrolDownButton->setActive(!pastHeader && numOfNotDownloadedMusic_ != 0);
    if (ScrolDownButtonText != nullptr && ScrolDownButtonText->label) {
        const std::string count = PersianDigits::of(numOfNotDownloadedMusic_);
        if (ScrolDownButtonText->label->text != count) ScrolDownButtonText->label->text = count;
    }
}

void ListController::onScrollDownClicked() {
    if (opening_ || _list == nullptr) return;
    const std::optional<std::size_t> header = MusicListRows::headerIndex(musicsItemListData_);
    // Stops a margin short of the header, which is already beyond the threshold in
    // showScrollButtons, so on arrival the down button gives way to the up button.
    if (header) scrollTo(_list->rowPosition(static_cast<std::int32_t>(*header)) - kHeaderMargin);
}

void ListController::onScrollUpClicked() {
    if (opening_ || _list == nullptr) return;
    scrollTo(0);
}

// Needs _list to be set, which both callers check. A scroll still under way is replaced, since the
// distance is measured from the present offset.
void ListController::scrollTo(float target) {
    _list->stopMovement();
    scrollTarget_ = std::min(target, _list->maxOffset());
    const float distance = scrollTarget_ - _list->offset();
    const std::int32_t frames = MusicListRows::scrollFrames(distance);
    // Zero frames means a jump. It also avoids dividing by zero below and ends an earlier scroll
    // that still had frames left.
    if (frames == 0) {
        scrollFramesLeft_ = 0;
        _list->setOffset(scrollTarget_);
        return;
    }
    // If a distance of -1200 were given 30 frames, the step would be -40: update takes 29 such
    // steps, and the thirtieth frame lands on the target.
    scrollStep_ = distance / static_cast<float>(frames);
    scrollFramesLeft_ = frames;
}

}  // namespace beatfall
