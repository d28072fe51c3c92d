/*
 * Runs one song's online board: load starts two separate fetches whose rows may come back in
 * either order, and watch fetches one row's replay for the watcher. Late answers are told apart by
 * number: the model's ticket travels back with the rows, while replays are checked against
 * watchRequest_. Each client callback first tests a weak pointer to alive_, so it never touches a
 * destroyed object.
 */
#include "services/OnlineSongBoard.h"

#include "engine/Log.h"
#include "services/OnlineScoresClient.h"

namespace beatfall {

OnlineSongBoard::OnlineSongBoard(OnlineScoresClient& client)
    : client_(client), board_(client.keys().publicKeyHex()) {}

void OnlineSongBoard::load(std::int64_t songId) {
    const std::uint64_t ticket = board_.begin(songId);
    watching_ = Watching::Idle;
    // Makes a replay still on its way stale: if watch took number 4, this moves the counter to 5
    // and replayArrived drops the answer to 4.
    ++watchRequest_;
    changed();
    const std::string board = "song:" + std::to_string(songId);
    std::weak_ptr<bool> alive = alive_;
    client_.loadTop(board, OnlineBoard::kTopRows, [this, alive, ticket](OnlineScoresClient::Rows rows) {
        if (alive.expired()) return;
        board_.takeTop(ticket, std::move(rows));
        changed();
    });
    client_.loadAround(board, OnlineBoard::kReach, [this, alive, ticket](OnlineScoresClient::Rows rows) {
        if (alive.expired()) return;
        board_.takeAround(ticket, std::move(rows));
        changed();
    });
}

bool OnlineSongBoard::watch(std::size_t row) {
    // The size test must stand before the gap test, which indexes the rows.
    if (watching_ == Watching::Fetching || row >= board_.rows().size() || board_.rows()[row].gap) return false;
    watching_ = Watching::Fetching;
    changed();
    const std::int64_t songId = board_.songId();
    const std::uint64_t request = ++watchRequest_;
    std::weak_ptr<bool> alive = alive_;
    client_.loadBestReplay(songId, board_.rows()[row].entry.player,
                           [this, alive, request, songId](std::optional<std::string> bytes) {
                               if (alive.expired()) return;
                               replayArrived(request, songId, std::move(bytes));
                           });
    return true;
}

void OnlineSongBoard::replayArrived(std::uint64_t request, std::int64_t songId, std::optional<std::string> bytes) {
    if (request != watchRequest_) return;
    if (!bytes) {
        Log::warning("scores: the best replay of a row on song ", songId, " did not come");
        watching_ = Watching::Failed;
        changed();
        return;
    }
    // Idle is set before the watcher runs, so a watcher that calls watch again is not refused.
    watching_ = Watching::Idle;
    changed();
    if (watch_) watch_(songId, std::move(*bytes));
}

void OnlineSongBoard::changed() const {
    if (onChange_) onChange_();
}

}  // namespace beatfall
