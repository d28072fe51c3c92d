/*
 * Answers each request from a queue of scripted outcomes: NotReady reports an error before request
 * returns, while the other two post a close for the test to release.
 */
#include "support/ScriptedRewardedVideoService.h"

#include <utility>

namespace beatfall {

void ScriptedRewardedVideoService::prepare(const std::string& placementId) { preparations_.push_back(placementId); }

void ScriptedRewardedVideoService::request(const std::string& placementId, RewardedVideoListener listener) {
    requests_.push_back(placementId);
    const RewardedVideoOutcome outcome = nextOutcome();
    if (outcome == RewardedVideoOutcome::NotReady) {
        if (listener.onError) listener.onError();
        return;
    }
    // ClosedEarly takes the same path as WatchedToEnd and differs only in this flag, false for it.
    const bool rewarded = outcome == RewardedVideoOutcome::WatchedToEnd;
    closes_.post([placementId, rewarded, onClosed = std::move(listener.onClosed)] {
        if (onClosed) onClosed(placementId, rewarded);
    });
}

RewardedVideoOutcome ScriptedRewardedVideoService::nextOutcome() {
    if (outcomes_.empty()) return RewardedVideoOutcome::NotReady;
    const RewardedVideoOutcome outcome = outcomes_.front();
    outcomes_.pop_front();
    return outcome;
}

}  // namespace beatfall
