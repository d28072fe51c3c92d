#pragma once

#include <deque>
#include <string>
#include <vector>

#include "services/RewardedVideoService.h"
#include "support/ScriptedCompletions.h"

namespace beatfall {

enum class RewardedVideoOutcome { WatchedToEnd, ClosedEarly, NotReady };

// Rewarded videos for tests: each request takes the next scripted outcome (none left means no video is ready).
// A video that plays stays open until the test releases its close from closes().
class ScriptedRewardedVideoService : public RewardedVideoService {
public:
    void scriptOutcome(RewardedVideoOutcome outcome) { outcomes_.push_back(outcome); }
    ScriptedCompletions& closes() { return closes_; }

    const std::vector<std::string>& requests() const { return requests_; }
    const std::vector<std::string>& preparations() const { return preparations_; }

    void prepare(const std::string& placementId) override;
    void request(const std::string& placementId, RewardedVideoListener listener) override;

private:
    RewardedVideoOutcome nextOutcome();

    std::deque<RewardedVideoOutcome> outcomes_;
    ScriptedCompletions closes_;
    std::vector<std::string> requests_;
    std::vector<std::string> preparations_;
};

}  // namespace beatfall
