/*
 * Drives the menu under the headless backend until one catalogue song is on the play screen,
 * calling the handlers of the menu's own pages and lists. The steps depend on their order: stored
 * data is settled before locks are read from it, and the song must be found before it can be
 * downloaded and started. Frames advance only inside runUntil, so each wait is a condition polled
 * between frames under a real-time limit. A failed step throws with its reason, except that
 * trouble with settling the stored data is logged and passed over.
 */
#include "app/SongRoad.h"

#include <chrono>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "catalogue/CameraListScript.h"
#include "catalogue/CategoryItemScript.h"
#include "catalogue/CategoryPageScript.h"
#include "catalogue/DownloadHelper.h"
#include "catalogue/ListController.h"
#include "catalogue/rules/DataMigration.h"
#include "catalogue/rules/DifficultyOffer.h"
#include "catalogue/rules/MusicListRows.h"
#include "catalogue/rules/SongDownloads.h"
#include "catalogue/rules/UnlockRules.h"
#include "economy/rules/DBUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "game/ContentCache.h"
#include "game/GameContext.h"
#include "screens/FirstSceneScript.h"
#include "screens/MenuScreenLayout.h"
#include "screens/PlayScreenLayout.h"

namespace beatfall {
namespace {

// Real seconds allowed for each single wait on a screen or list. A search through several
// categories can therefore take a multiple of this.
constexpr double kListSeconds = 60;
// A song's download: as long as a slow server keeps it coming.
constexpr double kDownloadSeconds = 1800;

using Clock = std::chrono::steady_clock;

// Steps frames until the condition holds, or returns false once the real time is used up. The
// condition is tested before the clock, so one that already holds costs no frame, and one
// fulfilled by the last step still counts after the deadline.
bool runUntil(HeadlessBackend& backend, const std::function<bool()>& condition, double realSeconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(realSeconds);
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        backend.step(1.0 / 60);
        // Keeps the loop from spinning a core while a download takes its real time. A step
        // simulates about 16,667 microseconds and sleeps at least 200, so simulated time runs at
        // most some 83 times faster than real time.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

bool onScreen(Engine& engine, const char* name) {
    const Scene* current = engine.screens().current();
    // No current screen counts as not shown, so this can be polled while a screen loads.
    return current != nullptr && current->name() == name;
}

std::uint64_t songBytes(std::int32_t id) {
    const ContentCache cache = ContentCache::onDevice();
    std::uint64_t bytes = 0;
    for (const std::filesystem::path& file : {cache.musicFile(id), cache.previewFile(id), cache.metadataFile(id)}) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        // On failure file_size returns the largest uintmax_t, so a file that cannot be measured
        // must be left out of the sum.
        if (!error) bytes += size;
    }
    return bytes;
}

const char* lockName(AccessState state) {
    switch (state) {
        case AccessState::VideoLock: return "by a video";
        case AccessState::CoinLock: return "by coins";
        case AccessState::StarLock: return "until the player has more stars";
        case AccessState::CrownLock: return "until the player has more crowns";
        case AccessState::CupLock: return "until the player has more cups";
        case AccessState::DiamondLock: return "until the player has more diamonds";
        // Null means not locked, and open goes on to download and play. A new kind of lock needs
        // its own case above, or its songs would pass.
        default: return nullptr;
    }
}

const char* difficultyName(Difficulty difficulty) {
    if (difficulty.isEasy()) return "easy";
    if (difficulty.isMedium()) return "medium";
    if (difficulty.isHard()) return "hard";
    return "an unknown difficulty";
}

// The difficulty panel's locks, asked before the menu opens: a refused difficulty costs no heart and no download.
void refuseLockedDifficulty(std::int32_t songId, Difficulty difficulty) {
    const std::int32_t stars = DBUtils::getStarsCount(songId);
    const std::int32_t cups = DBUtils::getCupCount(songId);
    // This call alone decides; the branches below only word the reason, so a changed rule needs
    // its message changed too.
    if (DifficultyOffer({}, stars, cups).offers(difficulty)) return;
    std::string why;
    if (difficulty.isMedium()) {
        why = "medium opens with " + std::to_string(DifficultyOffer::kStarsForMedium) +
              " stars on the song and it has " + std::to_string(stars);
    } else if (difficulty.isHard()) {
        why = "hard opens with " + std::to_string(DifficultyOffer::kCupsForHard) + " cup on the song and it has " +
              std::to_string(cups);
    } else {
        why = "the difficulty panel offers only easy, medium and hard";
    }
    throw std::runtime_error("song " + std::to_string(songId) + " cannot be played on " + difficultyName(difficulty) +
                             ": it is locked (" + why + "); earn it in the game first");
}

// The list tab as a player taps it: the categories pane shows, and the categories come.
CategoryPageScript& openCategories(Engine& engine, HeadlessBackend& backend) {
    // Requires a current screen: open calls this only after the menu has shown.
    Node& canvas = engine.screens().current()->canvas();
    Node* tab = canvas.find("Tabbar/ListTab");
    Node* pane = canvas.find(MenuScreenLayout::kCategoryPane);
    CategoryPageScript* page = pane != nullptr ? pane->getComponent<CategoryPageScript>() : nullptr;
    if (tab == nullptr || !tab->button || page == nullptr) throw std::runtime_error("the menu has no categories page");
    tab->button->onClick();
    // A timeout and an answer without tiles end in the same error, since neither leaves a category
    // to search.
    if (!runUntil(
            backend, [&] { return page->answered(); }, kListSeconds) ||
        page->tiles().empty()) {
        throw std::runtime_error("the content server " + engine.settings().text("contentBaseUrl") +
                                 " gave no categories");
    }
    return *page;
}

// Opens each category's list page in turn until one lists the song; its row's entry and that list.
std::pair<MusicItemWrapper, ListController*> findSong(HeadlessBackend& backend, CategoryPageScript& page,
                                                      std::int32_t songId) {
    // Tiles are tried in page order, so a song listed in several categories is opened from the
    // first that shows it.
    for (CategoryItemScript* tile : page.tiles()) {
        // The last page has gone at the end of its frame.
        runUntil(
            backend, [&] { return page.openList() == nullptr; }, kListSeconds);
        tile->onClick();
        // Read straight after the click with no frame between; a tile that has opened no list by
        // now is passed over.
        CameraListScript* listPage = page.openList();
        if (listPage == nullptr || listPage->listController == nullptr) continue;
        ListController& list = *listPage->listController;
        // A list counts as loaded once its last row is no longer the loading row. Rows 12, 15 and
        // the loading row keep waiting; 12 and 15 alone are done, and so is an empty list, which
        // then simply lacks the song.
        const bool shown = runUntil(
            backend,
            [&] {
                const std::vector<MusicItemWrapper>& rows = list.musicsItemListData();
                return rows.empty() || rows.back().id != MusicItemWrapper::kLoadingRowId;
            },
            kListSeconds);
        if (shown) {
            const std::vector<MusicItemWrapper>& rows = list.musicsItemListData();
            // The row is returned as a copy, but the controller by pointer, so the page is left
            // open for the steps that follow.
            if (const std::optional<std::size_t> row = MusicListRows::indexOf(rows, songId)) return {rows[*row], &list};
        }
        // Reached when the song is not here or the list did not load in time. The wait at the top
        // of the loop then lets this page go before the next tile is clicked.
        listPage->onBackClicked();
    }
    throw std::runtime_error("no category of the content server lists song " + std::to_string(songId));
}

// What start-up does before its first screen: the stored data brought up to date and, on a first launch, the
// starting hearts and the wheel's clock (the tutorial that would follow is not played).
void settleLikeStartUp(Engine& engine) {
    try {
        DataMigration::run(engine.paths().dataDir, ContentCache::onDevice());
        // A missing preference reads as 0, which marks a first launch. If the migration above
        // throws, this step is skipped as well.
        if (GameContext::current().store().getInt(FirstSceneScript::PREF_TUTORIAL, 0) == 0) {
            FirstSceneScript::setFirstLaunchCounts();
        }
    } catch (const std::exception& error) {
        Log::error("the stored data could not all be brought up to date (", error.what(), "); going on");
    }
}

}  // namespace

SongRoad::Outcome SongRoad::open(Engine& engine, HeadlessBackend& backend, std::int32_t songId, Difficulty difficulty) {
    // Must come first: the difficulty check reads the song's stars and cups from the data this
    // brings up to date.
    settleLikeStartUp(engine);
    refuseLockedDifficulty(songId, difficulty);
    // Created in the persistent scene so that it outlives the change from menu to play screen; an
    // existing helper is kept.
    if (DownloadHelper::Instance() == nullptr) DownloadHelper::createIn(engine.screens().persistent());
    registerPlayScreen(engine);
    MenuScreenLayout::registerWith(engine);
    engine.screens().load(MenuScreenLayout::kScreenName);
    if (!runUntil(
            backend, [&] { return onScreen(engine, MenuScreenLayout::kScreenName); }, kListSeconds)) {
        throw std::runtime_error("the menu did not open");
    }
    CategoryPageScript& page = openCategories(engine, backend);

    Outcome outcome;
    const std::pair<MusicItemWrapper, ListController*> found = findSong(backend, page, songId);
    outcome.entry = found.first;
    ListController* list = found.second;
    if (const char* lock = lockName(UnlockRules::accessState(outcome.entry, DBUtils::getAllMusicLevelCounts()))) {
        throw std::runtime_error("song " + std::to_string(songId) + " is locked " + lock +
                                 "; open it in the game first");
    }
    if (!DownloadHelper::checkMuiscFiles(outcome.entry)) {
        DownloadHelper& helper = *DownloadHelper::Instance();
        const auto started = Clock::now();
        // What the row's download button does.
        list->onDownloadClicked(outcome.entry);
        list->downloads->startDownload(outcome.entry);
        // The result is ignored on purpose: whether the wait timed out or the download ended, the
        // file check below decides if it succeeded.
        runUntil(
            backend, [&] { return !helper.isDownloading(songId); }, kDownloadSeconds);
        outcome.downloadMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        if (!DownloadHelper::checkMuiscFiles(outcome.entry)) {
            throw std::runtime_error("the download of song " + std::to_string(songId) + " failed (see the log)");
        }
        outcome.downloadBytes = songBytes(songId);
        // The entry was copied from the list before the download, so its flag is set here before
        // it is handed back to start the game.
        outcome.entry.setMusicDownloaded(true);
    }
    // The start button opens the difficulty panel; the panel's choice starts the game.
    list->onStartBtnClicked(outcome.entry);
    list->startGame(outcome.entry, difficulty);
    // Also stops when the list gives up opening the song, so a failure need not use the whole
    // limit. A true result can thus mean either ending, which is why the screen is tested again
    // below.
    const bool opened = runUntil(
        backend, [&] { return onScreen(engine, PlayScreenLayout::kScreenName) || !list->isOpeningSong(); },
        kListSeconds);
    if (!opened || !onScreen(engine, PlayScreenLayout::kScreenName)) {
        throw std::runtime_error("song " + std::to_string(songId) + " did not open (see the log); its heart is kept");
    }
    return outcome;
}

}  // namespace beatfall
