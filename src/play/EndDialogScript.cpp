/*
 * Ends a play: settles its score, draws the results dialog and passes a new best's replay to the
 * device folder and the online board. onEndGame is the way in; it pauses the play, opens the
 * dialog and calls showResults, which does nothing once the play is settled. The score counts up
 * first, then the gift panel shows if a gift is offered, and collecting the gift leads to the
 * second data panel after a short wait. With no gift that panel follows the count directly.
 * Restart and the way back to the menu go through `leaving`.
 */
#include "play/EndDialogScript.h"

#include <exception>
#include <system_error>

#include "economy/rules/DBUtils.h"
#include "engine/Log.h"
#include "game/ImportedSongIds.h"
#include "engine/Node.h"
#include "engine/audio/AudioSource.h"
#include "game/ConfigData.h"
#include "game/PersianDigits.h"
#include "game/PlayerTexts.h"
#include "play/BestReplayFolder.h"
#include "play/PlayLeaving.h"
#include "play/StringUtils.h"
#include "play/rules/PlayAnalytics.h"
#include "play/rules/PlayControl.h"
#include "play/rules/PlaySession.h"
#include "play/rules/ResultsFanfare.h"
#include "play/rules/SongLeaderboard.h"
#include "services/PlaySubmitter.h"

namespace beatfall {
namespace {

constexpr float kUnearnedAlpha = 0.18F;

void setActive(Node* node, bool active) {
    if (node != nullptr) node->setActive(active);
}

void setText(Node* node, const std::string& text) {
    if (node != nullptr && node->label) node->label->text = text;
}

}  // namespace

EndDialogScript::EndDialogScript() = default;
EndDialogScript::~EndDialogScript() = default;

void EndDialogScript::onEndGame() {
    // A play that earned nothing has nothing to show: straight to the menu. A watch shows its end whatever it was.
    if (!session || (!song.isWatch && session->getLevelCount() <= 0)) {
        loadMenu();
        return;
    }
    if (play != nullptr) play->pause();
    setActive(failureDialog, false);
    setActive(pauseDialog, false);
    layer.show();
    // A repeated call with the dialog already up stops here, so the results are not presented
    // again.
    if (isEndDialogShown()) return;
    setActive(dialog, true);
    showResults();
}

bool EndDialogScript::isEndDialogShown() { return dialog != nullptr && dialog->activeInHierarchy(); }

void EndDialogScript::loadMenu() {
    if (leaving != nullptr) leaving->home();
}

void EndDialogScript::onRestartClickInEnd() {
    if (leaving != nullptr) leaving->restart();
}

void EndDialogScript::onMoreDetailsClicked() {
    if (showOnlineBoard) {
        OnlineSongBoard::WatchReplay watch;
        // The board passes a number along with the replay, but watchReplay takes only the replay.
        // The lambda holds its own copy of the callback, so it does not reach back into this
        // dialog.
        if (watchReplay) watch = [open = watchReplay](std::int64_t, std::string replay) { open(std::move(replay)); };
        showOnlineBoard(song.id, std::move(watch));
        return;
    }
    if (games == nullptr) return;
    // Made at the first click and kept, so that isWaiting can turn away a click while an earlier
    // request is still out.
    if (!leaderboard_) {
        leaderboard_ = std::make_unique<SongLeaderboard>(
            *games, SongLeaderboard::Song{.id = song.id, .msl = song.msl, .leaderboardId = song.leaderboardId});
    }
    if (leaderboard_->isWaiting()) return;
    setActive(moreDetailsButton, false);
    setActive(wating, true);
    // The first callback undoes the two switches above. The second reads the best from the store
    // again and does not reuse the settled result.
    leaderboard_->onMoreDetailsClicked(
        [this] {
            setActive(moreDetailsButton, true);
            setActive(wating, false);
        },
        [this] { setText(bestOfMe, PersianDigits::of(DBUtils::getMusicBest(song.id, song.msl))); });
}

void EndDialogScript::showResults() {
    // Settling belongs to one play once; a second pass would record and present the same play
    // again.
    if (settlement_.isSettled()) return;
    // A developer's test or a watched replay still goes through the settlement, so there is a
    // result to show, but with recordsProgress false.
    const PlaySettlement::Play played{.songId = song.id,
                                      .score = session->scoreNum(),
                                      .levelCount = session->getLevelCount(),
                                      .msl = song.msl,
                                      .recordsProgress = !song.isDeveloperTest && !song.isWatch};
    try {
        // Read before settle, which can raise the stored best. With 900 stored and 1200 played, a
        // later read would give 1200 and submitNewBest would see no new best.
        const std::int64_t bestBefore = DBUtils::getMusicBest(song.id, song.msl);
        present(settlement_.settle(played, ConfigData::getLastConfig()));
        submitNewBest(bestBefore);
    } catch (const std::exception& error) {
        // A store that cannot commit keeps what it had; the results still show what was played.
        Log::error("the results of the play could not be stored: ", error.what());
        present(settlement_.result());
    }
    // After the best's replay was kept: this play's own, when it is the new best.
    setActive(watchBestButton, watchBestReplay && hasKeptBestReplay());
    reportFinalStep();
}

void EndDialogScript::submitNewBest(std::int64_t bestBefore) {
    // The tutorial and the developer's test level keep no best replay and go to no board.
    if (!finishedReplay || song.isTutorial || song.isDeveloperTest || song.isWatch) return;
    // Equalling the old best is not enough: 1200 against 1200 stops here, 1201 goes on.
    if (settlement_.result().best <= bestBefore) return;
    // The play's recorder is read once, for the device and the board alike.
    const bool toBoard = plays != nullptr && !ImportedSongIds::isImported(song.id);
    // With neither a board nor a folder to take it, the replay is not asked for at all.
    if (!toBoard && bestReplaysFolder.empty()) return;
    const std::string replay = finishedReplay();
    // keepBestReplay logs a reason it gets back and returns normally, so a replay the folder did
    // not take is still submitted to the board.
    keepBestReplay(replay);
    // The player's own imported songs are on no catalogue, so on no online board.
    if (toBoard) plays->submitPlay(song.id, replay);
}

void EndDialogScript::keepBestReplay(const std::string& replay) const {
    // An empty path means that no replays are kept on this device.
    if (bestReplaysFolder.empty()) return;
    const std::string why = BestReplayFolder(bestReplaysFolder).keep(song.id, replay);
    if (!why.empty()) Log::error("the best play's replay was not kept in ", why);
}

bool EndDialogScript::hasKeptBestReplay() const {
    std::error_code error;
    // Given an error code, is_regular_file answers false when the file cannot be examined and does
    // not throw, so the watch button just stays hidden.
    return !bestReplaysFolder.empty() && std::filesystem::is_regular_file(bestReplayFile(), error);
}

void EndDialogScript::present(const PlaySettlement::Result& result) {
    showTrophies(result);
    setText(title, song.title);
    setText(bestOfMe, PersianDigits::of(result.best));
    // The panels are put in their starting state: the gift panel is hidden until the count is
    // over, with its get side ready and its reward side off.
    setActive(giftPanel, false);
    setActive(giftPanel_getPanel, true);
    setText(giftAmount, PersianDigits::of(PlayerTexts::gift(result.rewardedCoin)));
    setActive(giftPanel_rewardPanel, false);
    setActive(secondLevelDataPanel, false);
    // Without a leaderboard there is nothing to compare with.
    setActive(moreDetailsButton, !song.leaderboardId.empty());
    setActive(restBtn, !song.isTutorial && !song.isWatch);
    setActive(wating, false);
    if (musicSource != nullptr) {
        musicSource->stop();
        musicSource->setPitch(1);
    }
    if (playFanfare && session) playFanfare(ResultsFanfare::of(session->getLevelCount()));
    // There is nothing to count up to, so the score is set at once and the gift or the second data
    // panel follows without a sequence.
    if (result.scoreWithReward <= 0) {
        setText(levelScore, PersianDigits::of(result.scoreWithReward));
        countUpFinished_ = true;
        setActive(giftPanel, offersGift());
        if (!offersGift()) showSecondDataPanel();
        return;
    }
    // Replaces whatever text the label held, so the count up starts from zero.
    setText(levelScore, PersianDigits::of(0));
    startSequence(countUp(result.scoreWithReward));
}

void EndDialogScript::showTrophies(const PlaySettlement::Result& result) {
    // Stars are the default: a tier that none of the checks below names keeps them.
    const Sprite* picture = &starPicture;
    if (result.tier == PlaySettlement::Tier::Crowns) picture = &crownPicture;
    if (result.tier == PlaySettlement::Tier::Cups) picture = &cupPicture;
    if (result.tier == PlaySettlement::Tier::Diamonds) picture = &diamondPicture;
    for (std::size_t slot = 0; slot < trophies.size(); ++slot) {
        Node* trophy = trophies[slot];
        if (trophy == nullptr) continue;
        // Each slot gets its own copy of the picture, so fading one trophy leaves the others and
        // the shared picture as they are.
        trophy->sprite = *picture;
        // The rung within the tier lights that many trophies, from the middle outwards as the row reads.
        const bool earned = static_cast<int>(slot) < result.rung;
        // With rung 2, slots 0 and 1 keep the picture's full colour and slots from 2 on drop to an
        // alpha of 0.18.
        if (!earned) trophy->sprite->color = trophy->sprite->color.withAlpha(kUnearnedAlpha);
    }
}

Sequence EndDialogScript::countUp(std::int32_t score) {
    if (levelScore != nullptr) {
        // From 0: the label's "۰" reads as no number.
        Sequence counting = StringUtils::countTo(score, kCountUpSeconds, *levelScore,
                                                 [](std::int64_t value) { return PersianDigits::of(value); });
        co_await std::move(counting);
    }
    // Reached straight away when there is no score label, so the panels that follow do not depend
    // on it.
    countUpFinished_ = true;
    setActive(giftPanel, offersGift());
    if (!offersGift()) showSecondDataPanel();
}

void EndDialogScript::onGetRewardClick() {
    // Taken before the gift is collected, so the text shows the offered amount whatever
    // collectGift does to the result.
    const std::int32_t coins = settlement_.result().rewardedCoin;
    // collectGift decides whether the click counts; when it answers false, the panels stay as they
    // are. For a watch it is not even called.
    if (song.isWatch || !settlement_.collectGift()) return;
    setActive(giftPanel_getPanel, false);
    setActive(giftPanel_rewardPanel, true);
    setText(RewardText, PersianDigits::of(PlayerTexts::gift(coins)));
    // Leaves the reward in view for kGiftShownSeconds before the second data panel takes its
    // place.
    startSequence(showSecondDataPanelAfter(kGiftShownSeconds));
}

Sequence EndDialogScript::showSecondDataPanelAfter(double seconds) {
    co_await wait(seconds);
    showSecondDataPanel();
}

void EndDialogScript::showSecondDataPanel() {
    // Called after the count, after a gift or directly from present; a repeated call ends in the
    // same state.
    setActive(secondLevelDataPanel, true);
    setActive(giftPanel, false);
}

void EndDialogScript::reportFinalStep() {
    if (analytics == nullptr) return;
    // The results are already on screen, so a report that fails is logged and goes no further. The
    // second handler takes whatever is thrown that is not a std::exception.
    try {
        analytics->logEvent("gamepage_final_step", "step", std::to_string(session->getLevelCount()));
    } catch (const std::exception& error) {
        Log::error("analytics: gamepage_final_step was not sent: ", error.what());
    } catch (...) {
        Log::error("analytics: gamepage_final_step was not sent");
    }
}

}  // namespace beatfall
