#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/GameServicesClient.h"

namespace beatfall {

class MainThreadQueue;
class PreferenceStore;

// Game services kept on this device: sign-in always succeeds, and each leaderboard holds the player's best in the
// preference store ("PREF_LOCAL_BOARD_BEST" + board id, as decimal text, for 64-bit scores), with the list of
// boards played ("PREF_LOCAL_BOARDS", {"Items": [ids]}) so that a total can be read. Completions run on the main
// thread in the next frame, as the online service's do. showLeaderboard hands the board to the game's panel.
class LocalGameServicesClient : public GameServicesClient {
public:
    static constexpr const char* kBestKey = "PREF_LOCAL_BOARD_BEST";
    static constexpr const char* kBoardsKey = "PREF_LOCAL_BOARDS";

    using ShowBoard = std::function<void(const std::string& leaderboardId)>;

    LocalGameServicesClient(PreferenceStore& store, MainThreadQueue& mainThread);

    void setShowBoard(ShowBoard show) { show_ = std::move(show); }

    // The player's best on a board; invalid when the board holds none.
    LeaderboardScore best(const std::string& leaderboardId) const;
    // The sum of the bests of every board played, saturating instead of overflowing.
    std::int64_t total() const;
    std::vector<std::string> boards() const;

    void activate() override {}
    void authenticate(std::function<void(bool signedIn)> onComplete) override;
    // Keeps the score when it beats the board's best. Answers false when the store cannot take it (logged).
    void reportScore(std::int64_t score, const std::string& leaderboardId,
                     std::function<void(bool submitted)> onComplete) override;
    void loadPlayerScore(const std::string& leaderboardId, std::function<void(LeaderboardScore)> onComplete) override;
    void showLeaderboard(const std::string& leaderboardId) override;
    void signOut() override {}

private:
    bool keep(std::int64_t score, const std::string& leaderboardId);

    PreferenceStore& store_;
    MainThreadQueue& mainThread_;
    ShowBoard show_;
};

}  // namespace beatfall
