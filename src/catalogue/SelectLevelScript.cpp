/*
 * Fills the difficulty panel for the song held in the game context and passes its taps on to the
 * list controller. fill() reads the song's stars and cups afresh, lets a DifficultyOffer decide
 * the locks and trophy colours, and is run by both start() and onEnable(). Apart from going back,
 * a tap reads the selection again and does nothing without a song. Leaderboard answers arrive
 * later, so they carry their own copy of the song and test alive_ before they touch the panel.
 */
#include "catalogue/SelectLevelScript.h"

#include <exception>
#include <string>

#include "catalogue/MyListItem.h"
#include "catalogue/rules/MusicListActions.h"
#include "catalogue/rules/MusicRowState.h"
#include "economy/rules/DBUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/runtime/Engine.h"
#include "game/GameContext.h"
#include "game/PersianDigits.h"
#include "play/rules/BestReplays.h"
#include "services/GameServicesClient.h"

namespace beatfall {
namespace {

struct SelectedSong {
    // Empty while no song is selected. A new selection overwrites it in place, which is why
    // callbacks that run later keep a copy instead of the reference.
    std::optional<MusicItemWrapper> entry;
};

void show(Node* node, bool visible) {
    if (node != nullptr) node->setActive(visible);
}

// Lights the first icons up to the gold count: with 2, icons 0 and 1 take redColor, a golden
// yellow, and icon 2 takes grayColor, which is black. Zero or less lights none, 3 or more the
// whole row.
void colour(const std::array<Node*, 3>& icons, std::int32_t gold) {
    for (std::size_t i = 0; i < icons.size(); ++i) {
        if (icons[i] != nullptr && icons[i]->sprite) {
            icons[i]->sprite->color =
                static_cast<std::int32_t>(i) < gold ? MyListItem::redColor : MyListItem::grayColor;
        }
    }
}

}  // namespace

void SelectLevelScript::setSelectedMusicItemWrapper(std::optional<MusicItemWrapper> entry) {
    GameContext::current().state<SelectedSong>().entry = std::move(entry);
}

const std::optional<MusicItemWrapper>& SelectLevelScript::selectedMusicItemWrapper() {
    return GameContext::current().state<SelectedSong>().entry;
}

void SelectLevelScript::start() { fill(); }

void SelectLevelScript::onEnable() { fill(); }

void SelectLevelScript::fill() {
    // Cleared before the song check, so a panel without a song keeps no requirement text from the
    // previous one.
    if (selectLevelDialogText != nullptr && selectLevelDialogText->label) selectLevelDialogText->label->text.clear();
    const std::optional<MusicItemWrapper>& song = selectedMusicItemWrapper();
    if (!song) return;
    const DifficultyOffer offer(song->getLevel(), DBUtils::getStarsCount(song->id), DBUtils::getCupCount(song->id));
    if (title != nullptr && title->label) {
        std::string subtitle;
        MusicRowState::splitTitle(song->title, title->label->text, subtitle);
    }
    show(watchBestBtn, BestReplays::isKept(engine().paths().dataDir, song->id));
    colour(crowns, offer.goldCrowns());
    colour(stars, offer.goldStars());
    show(hardLock, offer.hardLocked());
    show(_hardBgdisable, offer.hardLocked());
    show(_hardBgEnables, !offer.hardLocked());
    colour(diamonds, offer.goldDiamonds());
    show(mediumLock, offer.mediumLocked());
    show(_medumBgdisable, offer.mediumLocked());
    show(_medumBgEnable, !offer.mediumLocked());
    colour(cups, offer.goldCups());
    if (selectLevelDialogText != nullptr && selectLevelDialogText->label) {
        selectLevelDialogText->label->text = offer.requirementText();
    }
    showBest();
    showPrimaryBtn();
}

void SelectLevelScript::onWatchBestClicked() {
    const auto& song = selectedMusicItemWrapper();
    if (song && controller != nullptr) controller->watchBestReplay(*song);
}

void SelectLevelScript::onEasySelected() {
    const auto& song = selectedMusicItemWrapper();
    if (song && controller != nullptr) controller->startGame(*song, Difficulty::easy());
}

void SelectLevelScript::onMeduimSelected() {
    const auto& song = selectedMusicItemWrapper();
    if (!song) return;
    // The count is read from the records again at the tap, so the lock views only mirror the rule
    // and do not enforce it. A count equal to the threshold is enough.
    if (DBUtils::getStarsCount(song->id) < DifficultyOffer::kStarsForMedium) {
        attention();
        return;
    }
    if (controller != nullptr) controller->startGame(*song, Difficulty::medium());
}

void SelectLevelScript::onHardSelected() {
    const auto& song = selectedMusicItemWrapper();
    if (!song) return;
    if (DBUtils::getCupCount(song->id) < DifficultyOffer::kCupsForHard) {
        attention();
        return;
    }
    if (controller != nullptr) controller->startGame(*song, Difficulty::hard());
}

void SelectLevelScript::onBackCliked() {
    // Without a controller the panel still closes, by switching off its own node.
    if (controller != nullptr) {
        controller->hideLevelDialog();
    } else {
        node().setActive(false);
    }
}

void SelectLevelScript::onMoreDetailsClicked() {
    const auto& song = selectedMusicItemWrapper();
    if (!song || song->leaderboardId.empty()) return;
    // The online board replaces the whole sign-in path below, loading mark included, and needs no
    // gameServices.
    if (showOnlineBoard) {
        const std::weak_ptr<const int> alive = alive_;
        showOnlineBoard(song->id, [this, alive, entry = *song](std::int64_t, const std::string& replay) {
            // alive comes first in the test because controller is itself read through this, which
            // dangles once the panel is destroyed.
            if (alive.expired() || controller == nullptr) return;
            controller->watchReplayFile(entry, {replay.begin(), replay.end()});
        });
        return;
    }
    if (gameServices == nullptr) return;
    // Hides the button while the request runs, so it cannot be tapped twice. Each outcome that
    // still finds the panel alive has to call showPrimaryBtn(), or the loading mark would stay.
    showLoadingBtn();
    const MusicItemWrapper asked = *song;
    // The panel may be gone when an answer comes; the answers reach it only while it lives.
    const std::weak_ptr<const int> alive = alive_;
    try {
        gameServices->authenticate([this, alive, asked](bool signedIn) {
            if (alive.expired()) return;
            if (!signedIn) {
                showPrimaryBtn();
                return;
            }
            // The recorded best is sent before the board opens, so the board can include it. The
            // button comes back whatever the answer, the board opens only for an accepted score,
            // and the player's score is read back in both cases.
            gameServices->reportScore(DBUtils::getMusicBest(asked.id, asked.msl), asked.leaderboardId,
                                      [this, alive, asked](bool submitted) {
                                          if (alive.expired()) return;
                                          showPrimaryBtn();
                                          if (submitted) gameServices->showLeaderboard(asked.leaderboardId);
                                          updateMusicScore();
                                      });
        });
    } catch (const std::exception& error) {
        Log::debug("the leaderboard sign-in failed: ", error.what());
        showPrimaryBtn();
    }
}

void SelectLevelScript::updateMusicScore() {
    const auto& song = selectedMusicItemWrapper();
    if (!song || gameServices == nullptr) return;
    const MusicItemWrapper asked = *song;
    const std::weak_ptr<const int> alive = alive_;
    try {
        gameServices->loadPlayerScore(asked.leaderboardId, [this, alive, asked](LeaderboardScore score) {
            if (alive.expired() || !score.valid) return;
            // Recorded under the song that was asked about, while showBest() reads the one
            // selected now, so a selection changed in the meantime does not show another song's
            // score. An invalid score leaves records and label as they were.
            DBUtils::adoptLeaderboardBest(asked.id, score.value, asked.msl);
            showBest();
        });
    } catch (const std::exception& error) {
        Log::debug("the leaderboard refresh failed: ", error.what());
    }
}

void SelectLevelScript::showPrimaryBtn() {
    const auto& song = selectedMusicItemWrapper();
    show(moreBtn, song && !song->leaderboardId.empty());
    show(loading, false);
}

void SelectLevelScript::showLoadingBtn() {
    show(moreBtn, false);
    show(loading, true);
}

void SelectLevelScript::showBest() {
    const auto& song = selectedMusicItemWrapper();
    if (!song || yourBest == nullptr || !yourBest->label) return;
    yourBest->label->text = PersianDigits::of(DBUtils::getMusicBest(song->id, song->msl));
}

void SelectLevelScript::attention() {
    if (selectLevelAnimator != nullptr && selectLevelAnimator->animator)
        selectLevelAnimator->animator->play(startAnimation);
}

}  // namespace beatfall
