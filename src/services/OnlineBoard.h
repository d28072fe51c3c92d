#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/BoardEntry.h"

namespace beatfall {

// What a song's online board shows, apart from how: the top rows, then the rows around the player (after a gap
// row when they do not follow on), the player's own row marked. Each load asks the server twice (top, around);
// the board stays loading until both answered, and is offline when either did not. An answer to an older load
// is dropped, so a board opened for another song never shows the first song's rows.
class OnlineBoard {
public:
    enum class State { Loading, Rows, Offline };
    struct Row {
        BoardEntry entry;
        bool own = false;
        bool gap = false;  // the rows between the top and the player's, not shown
    };
    using Answer = std::optional<std::vector<BoardEntry>>;  // nullopt: no answer

    static constexpr int kTopRows = 5;
    static constexpr int kReach = 2;  // rows above and below the player's
    static constexpr int kMostRows = kTopRows + 1 + 2 * kReach + 1;

    explicit OnlineBoard(std::string selfHex) : self_(std::move(selfHex)) {}

    // Starts a load; the answers to it carry the ticket returned.
    std::uint64_t begin(std::int64_t songId);
    void takeTop(std::uint64_t ticket, Answer rows);
    void takeAround(std::uint64_t ticket, Answer rows);

    State state() const { return state_; }
    std::int64_t songId() const { return songId_; }
    const std::vector<Row>& rows() const { return rows_; }
    // The index of the player's own row; nullopt when they are not on the board.
    std::optional<std::size_t> ownRow() const;

private:
    void settleWhenAnswered();

    std::string self_;
    std::uint64_t ticket_ = 0;
    std::int64_t songId_ = 0;
    State state_ = State::Loading;
    std::optional<Answer> top_;
    std::optional<Answer> around_;
    std::vector<Row> rows_;
};

}  // namespace beatfall
