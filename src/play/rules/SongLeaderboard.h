#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace beatfall {

class GameServicesClient;

// The results dialog's leaderboard button over the game services: sign in, report the song's stored best to the
// song's board, and only when the report went through open the board, so that it always holds the play just
// settled. Then the player's own score on the board is read back and kept as the best when it is higher (the
// record's plausibility test applies). Answers that arrive after this object is gone are dropped; a client that
// throws gives the button back.
class SongLeaderboard {
public:
    struct Song {
        std::int32_t id = 0;
        std::int64_t msl = 0;
        std::string leaderboardId;
    };

    SongLeaderboard(GameServicesClient& client, Song song) : client_(client), song_(std::move(song)) {}
    ~SongLeaderboard() { *alive_ = false; }
    SongLeaderboard(const SongLeaderboard&) = delete;
    SongLeaderboard& operator=(const SongLeaderboard&) = delete;

    // `onButtonBack` when the button returns (sign-in refused, or the report answered); `onBestShown` after the
    // refresh, when the dialog shows the best again.
    void onMoreDetailsClicked(std::function<void()> onButtonBack, std::function<void()> onBestShown);
    bool isWaiting() const { return waiting_; }

private:
    void report(const std::function<void()>& onButtonBack, const std::function<void()>& onBestShown);
    void refresh(const std::function<void()>& onBestShown);
    void giveButtonBack(const std::function<void()>& onButtonBack);

    GameServicesClient& client_;
    Song song_;
    bool waiting_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace beatfall
