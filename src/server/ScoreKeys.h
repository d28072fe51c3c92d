#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace beatfall {

// Where the score server keeps what in Redis (docs/SCORES_API.md, "Keys"). Every key of one leaderboard carries
// the board's hash tag ({song:7}), so in a Redis Cluster a board lives in one slot and the script that keeps a
// player's best touches one node.
class ScoreKeys {
public:
    static constexpr std::string_view kTotalBoard = "total";

    // "song:7" for a song's board; kTotalBoard for the sum of each player's verified bests.
    static std::string songBoard(std::int64_t levelId);
    static std::string scores(std::string_view board);   // sorted set: player -> verified best
    static std::string replays(std::string_view board);  // hash: player -> the best's replay file
    static std::string names(std::string_view board);    // hash: player -> the name shown
    static std::string seen(std::string_view board);     // set: SHA-256 of every replay counted on the board
    // A rate window: the submissions of one key or one address in one minute.
    static std::string rateWindow(std::string_view kind, std::string_view who, std::int64_t minute);
    static std::string refusals();  // hash: refusal reason -> count
};

}  // namespace beatfall
