// The rules of a song's online board: which rows show, in what order, which one is the player's, and when the
// board is loading, listed or offline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/OnlineBoard.h"

namespace beatfall {
namespace {

const std::string kSelf = "5e1f";

// A board of `count` players ranked from `firstRank`, player "pN" at rank N, the player at `selfRank`.
std::vector<BoardEntry> ranks(std::int64_t firstRank, std::int64_t count, std::int64_t selfRank = 0) {
    std::vector<BoardEntry> rows;
    for (std::int64_t rank = firstRank; rank < firstRank + count; ++rank) {
        rows.push_back({rank, rank == selfRank ? kSelf : "p" + std::to_string(rank), "", 1000 - rank});
    }
    return rows;
}

// The ranks the board lists, 0 for the gap row.
std::vector<std::int64_t> ranksShown(const OnlineBoard& board) {
    std::vector<std::int64_t> shown;
    for (const OnlineBoard::Row& row : board.rows()) shown.push_back(row.gap ? 0 : row.entry.rank);
    return shown;
}

struct Case {
    const char* what;
    std::vector<BoardEntry> top;
    std::vector<BoardEntry> around;
    std::vector<std::int64_t> shown;
    std::optional<std::size_t> own;
};

TEST(OnlineBoardTest, ListsTheTopThenThePlayersNeighboursWithTheirOwnRowMarked) {
    const std::vector<Case> cases = {
        {"the player in the top", ranks(1, 5, 2), ranks(1, 4, 2), {1, 2, 3, 4, 5}, 1},
        {"the player far below", ranks(1, 5), ranks(18, 5, 20), {1, 2, 3, 4, 5, 0, 18, 19, 20, 21, 22}, 8},
        {"the player just below the top", ranks(1, 5), ranks(5, 5, 7), {1, 2, 3, 4, 5, 6, 7, 8, 9}, 6},
        {"the player last, two above them", ranks(1, 5), ranks(10, 3, 12), {1, 2, 3, 4, 5, 0, 10, 11, 12}, 8},
        {"the player not on the board", ranks(1, 3), {}, {1, 2, 3}, std::nullopt},
        {"nobody on the board yet", {}, {}, {}, std::nullopt},
        {"a server answering more rows than asked", ranks(1, 9), ranks(30, 9, 34),
         {1, 2, 3, 4, 5, 0, 30, 31, 32, 33, 34}, 10},
    };
    for (const Case& c : cases) {
        OnlineBoard board(kSelf);
        const std::uint64_t ticket = board.begin(41);
        board.takeAround(ticket, c.around);
        EXPECT_EQ(board.state(), OnlineBoard::State::Loading) << c.what << ": one answer is not the board";
        board.takeTop(ticket, c.top);
        EXPECT_EQ(board.state(), OnlineBoard::State::Rows) << c.what;
        EXPECT_EQ(ranksShown(board), c.shown) << c.what;
        EXPECT_EQ(board.ownRow(), c.own) << c.what;
        if (c.own) {
            EXPECT_EQ(board.rows()[*c.own].entry.player, kSelf) << c.what;
        }
    }
}

TEST(OnlineBoardTest, IsOfflineWhenEitherAnswerDidNotCome) {
    for (const bool topCame : {false, true}) {
        OnlineBoard board(kSelf);
        const std::uint64_t ticket = board.begin(41);
        board.takeTop(ticket, topCame ? OnlineBoard::Answer(ranks(1, 3)) : std::nullopt);
        board.takeAround(ticket, topCame ? std::nullopt : OnlineBoard::Answer(ranks(1, 3)));
        EXPECT_EQ(board.state(), OnlineBoard::State::Offline);
        EXPECT_TRUE(board.rows().empty());
    }
}

// The player opens the board of one song, then another's before the first answered: the first's late answers
// must not show under the second's title, nor settle it.
TEST(OnlineBoardTest, DropsTheAnswersOfAnEarlierLoad) {
    OnlineBoard board(kSelf);
    const std::uint64_t first = board.begin(41);
    board.takeTop(first, ranks(1, 5));
    const std::uint64_t second = board.begin(42);
    board.takeAround(first, ranks(1, 5));
    EXPECT_EQ(board.state(), OnlineBoard::State::Loading);
    board.takeTop(second, ranks(1, 2, 1));
    board.takeAround(second, ranks(1, 2, 1));
    EXPECT_EQ(board.songId(), 42);
    EXPECT_EQ(ranksShown(board), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(board.ownRow(), 0u);
    // A repeated answer to the current load changes nothing.
    board.takeTop(second, std::nullopt);
    EXPECT_EQ(board.state(), OnlineBoard::State::Rows);
}

}  // namespace
}  // namespace beatfall
