/*
 * Plays the part of a game service in memory: each request first throws if scripted to, then
 * settles its outcome from the current state and posts a completion that delivers it. Because
 * completions may be held back, changes to the script or the sign-in state after a request do not
 * alter the answer it gives.
 */
#include "support/ScriptedGameServicesClient.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace beatfall {

void ScriptedGameServicesClient::setThrowing(Call call, bool throwing) {
    if (throwing) {
        throwing_.insert(call);
    } else {
        throwing_.erase(call);
    }
}

std::optional<std::int64_t> ScriptedGameServicesClient::boardScore(const std::string& leaderboardId) const {
    auto found = boards_.find(leaderboardId);
    if (found == boards_.end()) return std::nullopt;
    return found->second;
}

void ScriptedGameServicesClient::authenticate(std::function<void(bool signedIn)> onComplete) {
    throwIfScripted(Call::Authenticate);
    const bool accepted = signInAccepted_;
    completions_.post([this, accepted, onComplete = std::move(onComplete)] {
        // The state changes only when the completion runs. A refused attempt reports false yet
        // leaves an existing sign-in in place.
        signedIn_ = signedIn_ || accepted;
        if (onComplete) onComplete(accepted);
    });
}

void ScriptedGameServicesClient::reportScore(std::int64_t score, const std::string& leaderboardId,
                                             std::function<void(bool submitted)> onComplete) {
    throwIfScripted(Call::ReportScore);
    // Recorded before the outcome is known, so refused reports are listed too; a scripted throw
    // leaves no record.
    reports_.push_back(ScoreReport{leaderboardId, score});
    const bool submitted = signedIn_ && !reportsFail_;
    if (submitted) {
        auto [entry, isNew] = boards_.try_emplace(leaderboardId, score);
        // The board keeps the best score: 500 followed by 300 stays 500, though the second report
        // still counts as submitted. The board is updated at once, even while the completion
        // waits.
        if (!isNew) entry->second = std::max(entry->second, score);
    }
    completions_.post([submitted, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(submitted);
    });
}

void ScriptedGameServicesClient::loadPlayerScore(const std::string& leaderboardId,
                                                 std::function<void(LeaderboardScore)> onComplete) {
    throwIfScripted(Call::LoadPlayerScore);
    LeaderboardScore result;
    // Without a sign-in or a score on the board, the default result is delivered. A stored score
    // of 0 still counts as present, since the optional is tested and not its value.
    if (std::optional<std::int64_t> score = boardScore(leaderboardId); signedIn_ && score) {
        result = LeaderboardScore{true, *score};
    }
    completions_.post([result, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(result);
    });
}

void ScriptedGameServicesClient::signOut() {
    ++signOuts_;
    signedIn_ = false;
}

void ScriptedGameServicesClient::throwIfScripted(Call call) const {
    if (throwing_.contains(call)) throw std::runtime_error("game services: scripted failure");
}

}  // namespace beatfall
