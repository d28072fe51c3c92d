#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/RedisPool.h"
#include "services/BoardEntry.h"

namespace beatfall {

// The leaderboards in Redis: verified bests per song, the replay of each best, the total of each player's bests,
// the replays already counted, the rate windows and the refusal counters. Holds no state of its own: any number
// of servers share one store.
class ScoreStore {
public:
    enum class Outcome { NewBest, NotBetter, Duplicate };
    struct Recorded {
        Outcome outcome = Outcome::NotBetter;
        std::int64_t best = 0;  // the player's best on the song after this submission
    };

    explicit ScoreStore(RedisPool& pool) : pool_(pool) {}

    bool seenReplay(std::int64_t levelId, std::string_view replayDigest);
    // Counts a verified play at once: marks the replay seen and, when it beats the player's best, makes it the
    // best (score and replay) and raises the total by the difference.
    Recorded record(std::int64_t levelId, std::string_view player, std::string_view name, std::int64_t score,
                    std::string_view replay, std::string_view replayDigest);

    std::vector<BoardEntry> top(std::string_view board, std::int64_t count);
    // Up to `count` rows above and below the player; empty when the player is not on the board.
    std::vector<BoardEntry> around(std::string_view board, std::string_view player, std::int64_t count);
    std::optional<std::string> bestReplay(std::int64_t levelId, std::string_view player);

    // One more in this minute's window of `kind` (key or address) for `who`: the count so far, this one included.
    std::int64_t countInWindow(std::string_view kind, std::string_view who, std::int64_t minute);
    void countRefusal(std::string_view reason);
    std::vector<std::pair<std::string, std::int64_t>> refusalCounts();

private:
    std::vector<BoardEntry> rows(RedisPool::Lease& redis, std::string_view board, std::int64_t first,
                                 std::int64_t last);

    RedisPool& pool_;
};

}  // namespace beatfall
