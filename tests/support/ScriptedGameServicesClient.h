#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/GameServicesClient.h"
#include "support/ScriptedCompletions.h"

namespace beatfall {

// Game services for tests, over in-memory boards of one player. Each answer is settled when the call is made and
// delivered when the test releases it from completions(), so a caller can be seen waiting. The player counts as
// signed in once an accepted sign-in has been delivered; reports and loads before that fail.
class ScriptedGameServicesClient : public GameServicesClient {
public:
    enum class Call { Authenticate, ReportScore, LoadPlayerScore };

    struct ScoreReport {
        std::string leaderboardId;
        std::int64_t score = 0;

        bool operator==(const ScoreReport&) const = default;
    };

    void setSignInAccepted(bool accepted) { signInAccepted_ = accepted; }
    // While set, reports answer false and leave the boards unchanged.
    void setReportsFail(bool fail) { reportsFail_ = fail; }
    // While set, the call throws std::runtime_error before doing anything.
    void setThrowing(Call call, bool throwing);
    // The player's score already on a board, as from another device.
    void setBoardScore(const std::string& leaderboardId, std::int64_t score) { boards_[leaderboardId] = score; }
    std::optional<std::int64_t> boardScore(const std::string& leaderboardId) const;
    ScriptedCompletions& completions() { return completions_; }

    int activations() const { return activations_; }
    bool signedIn() const { return signedIn_; }
    int signOuts() const { return signOuts_; }
    // Every report asked for, answered or not, in call order.
    const std::vector<ScoreReport>& reports() const { return reports_; }
    const std::vector<std::string>& shownLeaderboards() const { return shownLeaderboards_; }

    void activate() override { ++activations_; }
    void authenticate(std::function<void(bool signedIn)> onComplete) override;
    void reportScore(std::int64_t score, const std::string& leaderboardId,
                     std::function<void(bool submitted)> onComplete) override;
    void loadPlayerScore(const std::string& leaderboardId, std::function<void(LeaderboardScore)> onComplete) override;
    void showLeaderboard(const std::string& leaderboardId) override { shownLeaderboards_.push_back(leaderboardId); }
    void signOut() override;

private:
    void throwIfScripted(Call call) const;

    bool signInAccepted_ = true;
    bool reportsFail_ = false;
    bool signedIn_ = false;
    std::set<Call> throwing_;
    std::map<std::string, std::int64_t> boards_;
    ScriptedCompletions completions_;
    int activations_ = 0;
    int signOuts_ = 0;
    std::vector<ScoreReport> reports_;
    std::vector<std::string> shownLeaderboards_;
};

}  // namespace beatfall
