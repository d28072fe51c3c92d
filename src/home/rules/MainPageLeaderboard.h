#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace beatfall {

class GameServicesClient;

// The main page's leaderboard button over the game services: sign in, report the player's total to the all-songs
// board and open it when the report went through, then take the board's total back when it is higher (a
// reinstall) and report each song's best to the song's own board. A board total is adopted only when
// local < value <= 500000000: higher is not a credible total. Songs without a leaderboard id are skipped. Answers
// that arrive after this object is gone are dropped.
class MainPageLeaderboard {
public:
    static constexpr std::int64_t kHighestCredibleTotal = 500000000;

    struct SongReport {
        std::string leaderboardId;
        std::int64_t score = 0;
        bool operator==(const SongReport&) const = default;
    };

    static bool adoptsBoardTotal(std::int64_t local, std::int64_t value);
    // Each stored song with a leaderboard id and its best.
    static std::vector<SongReport> songReports();

    MainPageLeaderboard(GameServicesClient& client, std::string allLeaderboardId);
    ~MainPageLeaderboard();
    MainPageLeaderboard(const MainPageLeaderboard&) = delete;
    MainPageLeaderboard& operator=(const MainPageLeaderboard&) = delete;

    // `onButtonBack` runs when the button returns (sign-in refused, or the report answered); `onScoreShown` after
    // the refresh, when the page shows the trusted score again.
    void onLeaderBordClick(std::function<void()> onButtonBack, std::function<void()> onScoreShown);
    bool isWaiting() const { return waiting_; }

private:
    void refresh(const std::function<void()>& onScoreShown);

    GameServicesClient& client_;
    std::string allLeaderboardId_;
    bool waiting_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace beatfall
