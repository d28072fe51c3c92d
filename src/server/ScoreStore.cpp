/*
 * Keeps boards, replays, rate windows and refusal counts in Redis, each method leasing one
 * connection for its whole run. record() is the central write: a script settles the song's board,
 * and its verdict and raise then drive the update of the total board. top() and around() work out
 * an index range and hand it, with their lease, to rows(), which joins scores and names. Replies
 * come back by kind, and a missing entry is told apart by its kind not being the expected one.
 */
#include "server/ScoreStore.h"

#include <algorithm>

#include "server/ScoreKeys.h"

namespace beatfall {
namespace {

// Runs on the song board's slot alone: the duplicate check, the best and its replay change together or not at all.
// Returns {1 new best | 0 not better | -1 duplicate, best after, raise of the best}.
constexpr std::string_view kRecordScript = R"lua(
if redis.call('SADD', KEYS[4], ARGV[5]) == 0 then return {-1, 0, 0} end
redis.call('HSET', KEYS[3], ARGV[1], ARGV[4])
local oldText = redis.call('ZSCORE', KEYS[1], ARGV[1])
local new = tonumber(ARGV[2])
local old = 0
if oldText then old = tonumber(oldText) end
if oldText and old >= new then return {0, old, 0} end
redis.call('ZADD', KEYS[1], new, ARGV[1])
redis.call('HSET', KEYS[2], ARGV[1], ARGV[3])
return {1, new, new - old}
)lua";

// Scores and hash counters arrive as text, script results as integers. A double reads forms such
// as "1e+17" too and is exact for whole numbers up to 2^53; text that is no number makes std::stod
// throw. Other kinds count as 0.
std::int64_t integerOf(const RedisReply& reply) {
    if (reply.kind == RedisReply::Kind::Integer) return reply.integer;
    if (reply.kind == RedisReply::Kind::Text) return static_cast<std::int64_t>(std::stod(reply.text));
    return 0;
}

}  // namespace

bool ScoreStore::seenReplay(std::int64_t levelId, std::string_view replayDigest) {
    auto redis = pool_.lease();
    return redis->command({"SISMEMBER", ScoreKeys::seen(ScoreKeys::songBoard(levelId)), replayDigest}).integer == 1;
}

ScoreStore::Recorded ScoreStore::record(std::int64_t levelId, std::string_view player, std::string_view name,
                                        std::int64_t score, std::string_view replay, std::string_view replayDigest) {
    const std::string board = ScoreKeys::songBoard(levelId);
    const std::string scoreText = std::to_string(score);
    auto redis = pool_.lease();
    // The order is the script's contract: "4" says how many keys follow, which become KEYS[1] to
    // KEYS[4], and the rest become ARGV[1] to ARGV[5]. With an old best of 900 and a score of 1000
    // it returns {1, 1000, 100}. An equal score returns 0, so the earlier replay stays.
    const RedisReply reply = redis->command({"EVAL", kRecordScript, "4", ScoreKeys::scores(board),
                                             ScoreKeys::replays(board), ScoreKeys::names(board), ScoreKeys::seen(board),
                                             player, scoreText, replay, name, replayDigest});
    if (reply.kind != RedisReply::Kind::List || reply.items.size() != 3) {
        throw StoreUnavailable("Redis answered the record script with something else");
    }
    const std::int64_t verdict = integerOf(reply.items[0]);
    Recorded recorded{verdict == 1   ? Outcome::NewBest
                      : verdict == 0 ? Outcome::NotBetter
                                     : Outcome::Duplicate,
                      integerOf(reply.items[1])};
    const std::int64_t raise = integerOf(reply.items[2]);
    // The total lives in a slot of its own; it follows the song's best (a crash between the two leaves it short
    // by one raise, never above the sum of the bests).
    const std::string total(ScoreKeys::kTotalBoard);
    // The raise is the difference, not the score: going from 900 to 1000 adds 100. A first play
    // has an old best of 0 and adds its full score.
    if (recorded.outcome == Outcome::NewBest) {
        redis->command({"ZINCRBY", ScoreKeys::scores(total), std::to_string(raise), player});
    }
    // Also done when the play is no new best, so the total board shows the latest name just as the
    // song's board does.
    if (recorded.outcome != Outcome::Duplicate) redis->command({"HSET", ScoreKeys::names(total), player, name});
    return recorded;
}

// Takes the caller's lease and does not ask for its own: with a pool of one connection, a second
// lease would wait for the first one for ever.
std::vector<BoardEntry> ScoreStore::rows(RedisPool::Lease& redis, std::string_view board, std::int64_t first,
                                         std::int64_t last) {
    const RedisReply ranked = redis->command(
        {"ZREVRANGE", ScoreKeys::scores(board), std::to_string(first), std::to_string(last), "WITHSCORES"});
    std::vector<BoardEntry> entries;
    const std::string namesKey = ScoreKeys::names(board);
    std::vector<std::string_view> nameQuery{"HMGET", namesKey};
    // WITHSCORES answers a flat list of player, score, player, score. With `first` 5, the item at
    // i = 4 is the third pair and gets rank 5 + 2 + 1 = 8.
    for (std::size_t i = 0; i + 1 < ranked.items.size(); i += 2) {
        entries.push_back(
            {first + static_cast<std::int64_t>(i / 2) + 1, ranked.items[i].text, "", integerOf(ranked.items[i + 1])});
    }
    // HMGET without a field is an error in Redis, so an empty range ends here.
    if (entries.empty()) return entries;
    // nameQuery holds views, not copies, so it is filled only once `entries` has stopped growing.
    // HMGET answers in the order asked, which lets names be matched by position.
    for (const BoardEntry& entry : entries) nameQuery.push_back(entry.player);
    const RedisReply names = redis->command(nameQuery);
    for (std::size_t i = 0; i < entries.size() && i < names.items.size(); ++i) entries[i].name = names.items[i].text;
    return entries;
}

std::vector<BoardEntry> ScoreStore::top(std::string_view board, std::int64_t count) {
    auto redis = pool_.lease();
    // Both ends are inclusive: a count of 10 reads 0 to 9. The count must be at least 1.
    return rows(redis, board, 0, count - 1);
}

std::vector<BoardEntry> ScoreStore::around(std::string_view board, std::string_view player, std::int64_t count) {
    auto redis = pool_.lease();
    const RedisReply rank = redis->command({"ZREVRANK", ScoreKeys::scores(board), player});
    if (rank.kind != RedisReply::Kind::Integer) return {};
    // Ranks start at 0. For rank 2 and a count of 5 the range is 0 to 7; without the lower bound
    // it would start at -3, which Redis reads as third from the end. An end past the last row is
    // cut by Redis.
    return rows(redis, board, std::max<std::int64_t>(0, rank.integer - count), rank.integer + count);
}

std::optional<std::string> ScoreStore::bestReplay(std::int64_t levelId, std::string_view player) {
    auto redis = pool_.lease();
    RedisReply reply = redis->command({"HGET", ScoreKeys::replays(ScoreKeys::songBoard(levelId)), player});
    if (reply.kind != RedisReply::Kind::Text) return std::nullopt;
    return std::move(reply.text);
}

std::int64_t ScoreStore::countInWindow(std::string_view kind, std::string_view who, std::int64_t minute) {
    const std::string key = ScoreKeys::rateWindow(kind, who, minute);
    auto redis = pool_.lease();
    const std::int64_t count = redis->command({"INCR", key}).integer;
    // Two minutes: the window outlives its minute on servers whose clocks run a little apart.
    if (count == 1) redis->command({"EXPIRE", key, "120"});
    return count;
}

void ScoreStore::countRefusal(std::string_view reason) {
    auto redis = pool_.lease();
    redis->command({"HINCRBY", ScoreKeys::refusals(), reason, "1"});
}

std::vector<std::pair<std::string, std::int64_t>> ScoreStore::refusalCounts() {
    auto redis = pool_.lease();
    const RedisReply reply = redis->command({"HGETALL", ScoreKeys::refusals()});
    std::vector<std::pair<std::string, std::int64_t>> counts;
    for (std::size_t i = 0; i + 1 < reply.items.size(); i += 2) {
        counts.emplace_back(reply.items[i].text, integerOf(reply.items[i + 1]));
    }
    // Redis gives hash fields in no fixed order; sorting by reason makes the result repeatable.
    std::sort(counts.begin(), counts.end());
    return counts;
}

}  // namespace beatfall
