/*
 * Builds the Redis key texts from a board, a window or a fixed counter name. They name data
 * already stored, so changing one leaves the old entries unread.
 */
#include "server/ScoreKeys.h"

namespace beatfall {
namespace {

// Board "song:7" with part "scores" gives "bf:{song:7}:scores".
std::string boardKey(std::string_view board, std::string_view part) {
    return "bf:{" + std::string(board) + "}:" + std::string(part);
}

}  // namespace

std::string ScoreKeys::songBoard(std::int64_t levelId) { return "song:" + std::to_string(levelId); }
std::string ScoreKeys::scores(std::string_view board) { return boardKey(board, "scores"); }
std::string ScoreKeys::replays(std::string_view board) { return boardKey(board, "replays"); }
std::string ScoreKeys::names(std::string_view board) { return boardKey(board, "names"); }
std::string ScoreKeys::seen(std::string_view board) { return boardKey(board, "seen"); }

// The minute stays outside the braces, so the windows of one `who` share a slot while different
// ones spread over the cluster.
std::string ScoreKeys::rateWindow(std::string_view kind, std::string_view who, std::int64_t minute) {
    return "bf:{rate:" + std::string(kind) + ":" + std::string(who) + "}:" + std::to_string(minute);
}

std::string ScoreKeys::refusals() { return "bf:{counters}:refusals"; }

}  // namespace beatfall
