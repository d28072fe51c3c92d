#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace beatfall {

// The player's own entry on a leaderboard. `valid` is false when the board holds no score of the player or the
// load failed; `value` then means nothing.
struct LeaderboardScore {
    bool valid = false;
    std::int64_t value = 0;

    bool operator==(const LeaderboardScore&) const = default;
};

// The online game services: sign-in and leaderboards. Leaderboard ids are the service's ids (settings).
// Completions run later, on the main thread. Any call may also throw; the game catches and ignores that.
class GameServicesClient {
public:
    virtual ~GameServicesClient() = default;

    // Makes the client the game's leaderboard provider; called once at start-up.
    virtual void activate() = 0;
    // Signs the local player in; `onComplete(true)` once signed in.
    virtual void authenticate(std::function<void(bool signedIn)> onComplete) = 0;
    // Submits a score; the board keeps the player's best.
    virtual void reportScore(std::int64_t score, const std::string& leaderboardId,
                             std::function<void(bool submitted)> onComplete) = 0;
    // Loads the player's own score: centred on the player, one row, public scores, all time.
    virtual void loadPlayerScore(const std::string& leaderboardId,
                                 std::function<void(LeaderboardScore)> onComplete) = 0;
    // Opens the service's own screen for the leaderboard.
    virtual void showLeaderboard(const std::string& leaderboardId) = 0;
    virtual void signOut() = 0;
};

}  // namespace beatfall
