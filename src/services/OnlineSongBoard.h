#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "services/OnlineBoard.h"

namespace beatfall {

class OnlineScoresClient;

// A song's online board over the score server: loads its top rows and the rows around the player into the board
// model, and fetches the best replay of a row's player for whoever watches it. The owner is told when the board
// changed and hands the fetched replay on (to the play screen's replay watching).
class OnlineSongBoard {
public:
    using WatchReplay = std::function<void(std::int64_t songId, std::string replayBytes)>;
    // What opens a song's board from a screen, with where that screen watches a replay fetched from it.
    using ShowBoard = std::function<void(std::int64_t songId, WatchReplay watch)>;
    enum class Watching { Idle, Fetching, Failed };

    explicit OnlineSongBoard(OnlineScoresClient& client);
    OnlineSongBoard(const OnlineSongBoard&) = delete;
    OnlineSongBoard& operator=(const OnlineSongBoard&) = delete;

    void setWatchReplay(WatchReplay watch) { watch_ = std::move(watch); }
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    void load(std::int64_t songId);
    // Fetches the best replay of the player on this row and hands it to the watcher; false for a gap row, a row
    // past the end, or while another replay is on its way. A replay that comes after the board loaded again is
    // dropped: the player has moved on.
    bool watch(std::size_t row);

    const OnlineBoard& board() const { return board_; }
    Watching watching() const { return watching_; }

private:
    void changed() const;
    void replayArrived(std::uint64_t request, std::int64_t songId, std::optional<std::string> bytes);

    OnlineScoresClient& client_;
    OnlineBoard board_;
    WatchReplay watch_;
    std::function<void()> onChange_;
    Watching watching_ = Watching::Idle;
    std::uint64_t watchRequest_ = 0;  // raised by each watch and each load
    // Answers that arrive after the board is gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace beatfall
