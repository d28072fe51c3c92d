/*
 * Turns score requests into answers: it checks the input, asks ScoreStore and ReplayVerifier, and
 * writes the result as JSON or, for a replay, as raw bytes. A check that fails throws Refusal,
 * which the public method catches and turns into an answer. Other exceptions, such as an
 * unreachable store, pass through to the caller. A submission goes through accept(), whose checks
 * run in a fixed order and end in the store's record; the board reads share checkBoard() and
 * board().
 */
#include "server/ScoreService.h"

#include <nlohmann/json.hpp>

#include "server/Refusal.h"
#include "server/ScoreKeys.h"
#include "server/Submission.h"
#include "services/HexText.h"
#include "services/PlayerSignature.h"

namespace beatfall {
namespace {

ServiceAnswer refusalAnswer(const Refusal& refusal) {
    return {refusal.status(), nlohmann::json{{"refused", refusal.code()}, {"message", refusal.what()}}.dump()};
}

// A board is "total" or "song:ID"; anything else names no board (and must not reach a key).
bool isBoardName(std::string_view board) {
    if (board == ScoreKeys::kTotalBoard) return true;
    constexpr std::string_view prefix = "song:";
    // Needs 1 to 18 digits after the prefix, so "song:" alone is refused and the longest name has
    // 23 characters. A brace or other sign let through here would end up inside the key's hash
    // tag.
    if (board.size() <= prefix.size() || board.size() > prefix.size() + 18 || !board.starts_with(prefix)) return false;
    for (const char digit : board.substr(prefix.size())) {
        if (digit < '0' || digit > '9') return false;
    }
    return true;
}

std::string checkedPlayer(std::string_view playerHex) {
    const auto key = HexText::decode(playerHex);
    if (!key || key->size() != PlayerSignature::kPublicKeySize) {
        throw Refusal(400, "bad-request", "a player is named by the 64 hexadecimal digits of their key");
    }
    // Encoding the decoded bytes again gives the spelling accept() stores, so the lookup does not
    // depend on how the caller wrote the digits.
    return HexText::encode(*key);
}

}  // namespace

ServiceAnswer ScoreService::submit(std::string_view body, const std::string& address, std::int64_t minute) {
    try {
        return accept(body, address, minute);
    } catch (const Refusal& refusal) {
        // Only submissions are counted; the read calls answer their refusals without touching the
        // counters. When the store fails here, its exception replaces the refusal.
        store_.countRefusal(refusal.code());
        return refusalAnswer(refusal);
    }
}

ServiceAnswer ScoreService::accept(std::string_view body, const std::string& address, std::int64_t minute) {
    // Counted before anything is read, so malformed submissions use up the address's window too.
    // The count includes this request: with a limit of 3, the fourth in a minute is refused.
    if (store_.countInWindow("address", address, minute) > limits_.perAddressPerMinute) {
        throw Refusal(429, "rate-limited", "too many submissions from this address this minute");
    }
    // Over HTTP the transport already caps bodies at this same limit; the check holds it for
    // callers that come another way.
    if (body.size() > limits_.largestBody) {
        throw Refusal(413, "too-large",
                      "the submission is larger than " + std::to_string(limits_.largestBody) + " bytes");
    }
    const Submission submission = Submission::parse(body);
    if (!submission.signatureHolds())
        throw Refusal(401, "bad-signature", "the signature does not match the submission");
    const std::string player = HexText::encode(submission.publicKey);
    // Must stay after the signature check: until then the key is only claimed, and a badly signed
    // submission would use up the window of the player it names.
    if (store_.countInWindow("key", player, minute) > limits_.perKeyPerMinute) {
        throw Refusal(429, "rate-limited", "too many submissions from this player this minute");
    }
    const std::string digest = PlayerSignature::digestHex(submission.replay);
    // Checked before the judging too, so a replay sent again costs no judging.
    if (store_.seenReplay(submission.levelId, digest))
        throw Refusal(409, "duplicate", "this replay was submitted before");
    const std::int64_t score = verifier_.verifiedScore(submission.levelId, submission.replay);
    const ScoreStore::Recorded recorded =
        store_.record(submission.levelId, player, submission.name, score, submission.replay, digest);
    // Two copies of a replay sent together can both pass the earlier check and both be judged. The
    // store's record admits one of them, and the other is refused here.
    if (recorded.outcome == ScoreStore::Outcome::Duplicate) {
        throw Refusal(409, "duplicate", "this replay was submitted before");
    }
    return {200, nlohmann::json{{"accepted", true},
                                {"score", score},
                                {"best", recorded.best},
                                {"newBest", recorded.outcome == ScoreStore::Outcome::NewBest}}
                     .dump()};
}

void ScoreService::checkBoard(std::string_view board) const {
    if (!isBoardName(board)) throw Refusal(404, "unknown-board", "there is no board " + std::string(board));
}

ServiceAnswer ScoreService::board(std::string_view board, const std::vector<BoardEntry>& entries) {
    nlohmann::json rows = nlohmann::json::array();
    for (const BoardEntry& entry : entries) {
        rows.push_back({{"rank", entry.rank}, {"player", entry.player}, {"name", entry.name}, {"score", entry.score}});
    }
    return {200, nlohmann::json{{"board", board}, {"entries", rows}}.dump()};
}

ServiceAnswer ScoreService::top(std::string_view boardName, std::int64_t count) {
    try {
        checkBoard(boardName);
        // At least one row is asked for, because the store's top() takes a last index of count - 1
        // and Redis reads -1 as the end of the whole board.
        return board(boardName, store_.top(boardName, std::clamp<std::int64_t>(count, 1, limits_.longestBoardPage)));
    } catch (const Refusal& refusal) {
        return refusalAnswer(refusal);
    }
}

ServiceAnswer ScoreService::around(std::string_view boardName, std::string_view playerHex, std::int64_t count) {
    try {
        checkBoard(boardName);
        const std::string player = checkedPlayer(playerHex);
        // `reach` is the rows on each side of the player, so it is held to half a page; 0 shows
        // the player's row alone.
        const std::int64_t reach = std::clamp<std::int64_t>(count, 0, limits_.longestBoardPage / 2);
        return board(boardName, store_.around(boardName, player, reach));
    } catch (const Refusal& refusal) {
        return refusalAnswer(refusal);
    }
}

ServiceAnswer ScoreService::bestReplay(std::int64_t levelId, std::string_view playerHex) {
    try {
        std::optional<std::string> replay = store_.bestReplay(levelId, checkedPlayer(playerHex));
        // An unknown song ends here as well, since the store has no replay under its key.
        if (!replay) throw Refusal(404, "no-replay", "the player has no verified play of this song");
        return {200, std::move(*replay), "application/octet-stream"};
    } catch (const Refusal& refusal) {
        return refusalAnswer(refusal);
    }
}

void ScoreService::countTooLarge() { store_.countRefusal("too-large"); }

ServiceAnswer ScoreService::refusals() {
    // Starts as an object so that an empty store answers {} and not null.
    nlohmann::json counts = nlohmann::json::object();
    for (const auto& [code, count] : store_.refusalCounts()) counts[code] = count;
    return {200, nlohmann::json{{"refusals", counts}}.dump()};
}

}  // namespace beatfall
