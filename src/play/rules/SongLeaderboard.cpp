/*
 * Chains calls to the game services client, each started from the answer to the one before:
 * sign-in, the score report, then a read of the player's own score. waiting_ is set from the press
 * until sign-in is refused, the report is answered or a call throws, and presses in between are
 * ignored. The callbacks hold a weak_ptr to alive_ and check it before they touch a member.
 */
#include "play/rules/SongLeaderboard.h"

#include <exception>

#include "economy/rules/DBUtils.h"
#include "engine/Log.h"
#include "services/GameServicesClient.h"

namespace beatfall {

void SongLeaderboard::onMoreDetailsClicked(std::function<void()> onButtonBack, std::function<void()> onBestShown) {
    if (waiting_) return;
    waiting_ = true;
    std::weak_ptr<bool> alive = alive_;
    try {
        client_.authenticate([this, alive, onButtonBack, onBestShown](bool signedIn) {
            if (alive.expired()) return;
            if (!signedIn) return giveButtonBack(onButtonBack);
            report(onButtonBack, onBestShown);
        });
    } catch (const std::exception& error) {
        Log::warning("leaderboard: the sign-in did not start: ", error.what());
        giveButtonBack(onButtonBack);
    }
}

void SongLeaderboard::report(const std::function<void()>& onButtonBack, const std::function<void()>& onBestShown) {
    std::weak_ptr<bool> alive = alive_;
    try {
        client_.reportScore(DBUtils::getMusicBest(song_.id, song_.msl), song_.leaderboardId,
                            [this, alive, onButtonBack, onBestShown](bool submitted) {
                                if (alive.expired()) return;
                                // The button returns and the refresh runs whether or not the
                                // report went through; only opening the board depends on
                                // submitted.
                                giveButtonBack(onButtonBack);
                                if (submitted) client_.showLeaderboard(song_.leaderboardId);
                                refresh(onBestShown);
                            });
    } catch (const std::exception& error) {
        Log::warning("leaderboard: the song's best was not reported: ", error.what());
        giveButtonBack(onButtonBack);
    }
}

void SongLeaderboard::refresh(const std::function<void()>& onBestShown) {
    std::weak_ptr<bool> alive = alive_;
    try {
        client_.loadPlayerScore(song_.leaderboardId, [this, alive, onBestShown](LeaderboardScore score) {
            if (alive.expired()) return;
            // With 60 stored, a board score of 55 or an answer not marked valid changes nothing,
            // while 72 goes to setMusicBest.
            if (score.valid && score.value > DBUtils::getMusicBest(song_.id, song_.msl)) {
                DBUtils::setMusicBest(song_.id, score.value, song_.msl);
            }
            if (onBestShown) onBestShown();
        });
    } catch (const std::exception&) {
        // The refresh is best effort: the dialog keeps the best it shows.
    }
}

void SongLeaderboard::giveButtonBack(const std::function<void()>& onButtonBack) {
    // Cleared before the callback, so that code run by it already reads isWaiting() as false.
    waiting_ = false;
    if (onButtonBack) onButtonBack();
}

}  // namespace beatfall
