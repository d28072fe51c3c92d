/*
 * Runs the leaderboard button as a chain of callbacks: sign in, report the total, open the board,
 * load the player's score, report the songs. waiting_ covers the chain up to the total's report
 * and falls on a refusal, an answer or a failed start; the refresh after it goes on with the
 * button free. Callbacks that use this object first check a weak pointer to alive_.
 */
#include "home/rules/MainPageLeaderboard.h"

#include <exception>

#include "economy/rules/DBUtils.h"
#include "engine/Log.h"
#include "services/GameServicesClient.h"

namespace beatfall {

bool MainPageLeaderboard::adoptsBoardTotal(std::int64_t local, std::int64_t value) {
    // With a local total of 1200, a board value of 1500 is adopted; 1200 and 500000001 are not.
    return local < value && value <= kHighestCredibleTotal;
}

std::vector<MainPageLeaderboard::SongReport> MainPageLeaderboard::songReports() {
    std::vector<SongReport> reports;
    for (const MusicItemWrapper& song : DBUtils::getDbMusic()) {
        if (song.leaderboardId.empty()) continue;
        reports.push_back({song.leaderboardId, DBUtils::getMusicBest(song.id, song.msl)});
    }
    return reports;
}

MainPageLeaderboard::MainPageLeaderboard(GameServicesClient& client, std::string allLeaderboardId)
    : client_(client), allLeaderboardId_(std::move(allLeaderboardId)) {}

MainPageLeaderboard::~MainPageLeaderboard() { *alive_ = false; }

void MainPageLeaderboard::onLeaderBordClick(std::function<void()> onButtonBack, std::function<void()> onScoreShown) {
    if (waiting_) return;
    waiting_ = true;
    std::weak_ptr<bool> alive = alive_;
    try {
        client_.authenticate([this, alive, onButtonBack, onScoreShown](bool signedIn) {
            if (alive.expired()) return;
            if (!signedIn) {
                waiting_ = false;
                if (onButtonBack) onButtonBack();
                return;
            }
            client_.reportScore(DBUtils::getTrustedScore(), allLeaderboardId_,
                                [this, alive, onButtonBack, onScoreShown](bool submitted) {
                                    if (alive.expired()) return;
                                    // Lowered before onButtonBack runs, so the page finds the
                                    // button free if it asks isWaiting() or starts again from
                                    // there.
                                    waiting_ = false;
                                    if (onButtonBack) onButtonBack();
                                    if (submitted) client_.showLeaderboard(allLeaderboardId_);
                                    // The refresh follows even when the report failed and the
                                    // board stayed closed.
                                    refresh(onScoreShown);
                                });
        });
    } catch (const std::exception& error) {
        Log::warning("leaderboard: the sign-in did not start: ", error.what());
        waiting_ = false;
        if (onButtonBack) onButtonBack();
    }
}

void MainPageLeaderboard::refresh(const std::function<void()>& onScoreShown) {
    std::weak_ptr<bool> alive = alive_;
    try {
        client_.loadPlayerScore(allLeaderboardId_, [this, alive, onScoreShown](LeaderboardScore score) {
            if (alive.expired()) return;
            if (score.valid && adoptsBoardTotal(DBUtils::getTrustedScore(), score.value)) {
                // Stored before onScoreShown runs, because the page reads the trusted score again
                // from there.
                DBUtils::setTrustedScore(score.value);
            }
            if (onScoreShown) onScoreShown();
            for (const SongReport& report : songReports()) {
                // Each song has its own try block, so one failed report does not stop the
                // remaining songs.
                try {
                    client_.reportScore(report.score, report.leaderboardId, [](bool) {});
                } catch (const std::exception& error) {
                    Log::warning("leaderboard: a song's report failed: ", error.what());
                }
            }
        });
    } catch (const std::exception&) {
        // The score load is best effort: the page keeps the score it shows.
    }
}

}  // namespace beatfall
