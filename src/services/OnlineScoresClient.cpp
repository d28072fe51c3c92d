/*
 * Sends plays to the score server through a stored queue and reads boards and replays back from
 * it. submitPlay stores a play and sendNext posts the oldest one, while get starts the reads. Both
 * leave a request with its callback in pending_, and neither completes until poll finds the
 * request done. For a submission that callback is answered, which takes a play off the queue or
 * sets a waiting time, and poll then tries sendNext again.
 */
#include "services/OnlineScoresClient.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/net/WebClient.h"
#include "engine/storage/PreferenceStore.h"
#include "services/PlayerSignature.h"
#include "services/ScoreSubmissionBody.h"

namespace beatfall {
namespace {

nlohmann::json queueOf(const PreferenceStore& store) {
    // With exceptions off, text that does not parse gives a discarded value, which then fails the
    // array check below.
    nlohmann::json queue = nlohmann::json::parse(store.getString(OnlineScoresClient::kQueueKey, "[]"), nullptr, false);
    if (!queue.is_array()) {
        Log::warning("scores: the waiting submissions do not read; they are dropped");
        return nlohmann::json::array();
    }
    return queue;
}

// One entry that is not an object voids the whole answer, whereas an absent field reads as 0 or
// empty text. An empty "entries" array gives an empty list, which callers can tell from nullopt.
OnlineScoresClient::Rows rowsOf(const WebResult& result) {
    if (!result.ok()) return std::nullopt;
    const nlohmann::json body = nlohmann::json::parse(result.body, nullptr, false);
    if (!body.is_object() || !body.contains("entries") || !body["entries"].is_array()) return std::nullopt;
    std::vector<BoardEntry> rows;
    for (const nlohmann::json& entry : body["entries"]) {
        if (!entry.is_object()) return std::nullopt;
        rows.push_back({entry.value("rank", std::int64_t{0}), entry.value("player", ""), entry.value("name", ""),
                        entry.value("score", std::int64_t{0})});
    }
    return rows;
}

}  // namespace

// Slashes at the end of the address are dropped because each path added later starts with one:
// "host//" becomes "host".
OnlineScoresClient::OnlineScoresClient(std::string baseUrl, PreferenceStore& store, WebClient& web)
    : baseUrl_(std::move(baseUrl)), store_(store), web_(web), keys_(PlayerKeys::loadOrCreate(store)) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

void OnlineScoresClient::submitPlay(std::int64_t levelId, std::string replay) {
    nlohmann::json queue = queueOf(store_);
    // A replay is raw bytes, and dump throws on strings that are not UTF-8, so it is stored as
    // base64.
    queue.push_back({{"levelId", levelId}, {"replay", ScoreSubmissionBody::base64(replay)}});
    while (queue.size() > kLongestQueue) queue.erase(queue.begin());
    store_.setString(kQueueKey, queue.dump());
    sendNext();
}

// A play in flight is counted too, since it stays in the store until its answer comes.
std::size_t OnlineScoresClient::waiting() const { return queueOf(store_).size(); }

void OnlineScoresClient::sendNext() {
    // One submission flies at a time. After a failed attempt at second 100, a play added at 110 is
    // only stored, and the first poll from second 130 on sends again.
    if (sending_ || std::chrono::steady_clock::now() < nextAttempt_) return;
    const nlohmann::json queue = queueOf(store_);
    if (queue.empty()) return;
    const nlohmann::json& first = queue.front();
    std::string replay;
    const std::int64_t levelId = first.value("levelId", std::int64_t{0});
    ScoreSubmissionBody::fromBase64(first.value("replay", ""), replay);
    // The message is built and signed at each attempt, so a play that waited goes out under the
    // name set by then. The body must carry the same level id, name and replay that the signature
    // covers.
    const std::string message = PlayerSignature::message(levelId, name_, PlayerSignature::digestHex(replay));
    std::string body = ScoreSubmissionBody::make(keys_.publicKey(), name_, levelId, replay, keys_.sign(message));
    sending_ = true;
    pending_.push_back({web_.post(baseUrl_ + "/v1/submissions", std::move(body), "application/json"),
                        [this](const WebResult& result) { answered(result); }});
}

void OnlineScoresClient::answered(const WebResult& result) {
    sending_ = false;
    // No answer, "try later" or the server's own trouble: the play waits for the next attempt.
    if (result.status == 0 || result.status == 429 || result.status >= 500) {
        Log::debug("scores: the server did not take the submission now (", result.status, "); it waits");
        nextAttempt_ = std::chrono::steady_clock::now() + kRetryAfter;
        return;
    }
    if (result.status != 200) Log::warning("scores: the server refused a play: ", result.body);
    // Accepted and refused plays both leave the queue here. It is read again because submitPlay
    // may have added plays during the flight. nextAttempt_ stays as it was, so the same poll can
    // send the next play.
    nlohmann::json queue = queueOf(store_);
    if (!queue.empty()) queue.erase(queue.begin());
    store_.setString(kQueueKey, queue.dump());
}

void OnlineScoresClient::poll() {
    std::vector<Pending> done;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->request.isDone()) {
            done.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks run only after the finished requests have left pending_, as one may start another
    // request and so grow the vector, which would break the loop's iterators above.
    for (Pending& finished : done) finished.onDone(finished.request.result());
    if (!sending_) sendNext();
}

void OnlineScoresClient::get(const std::string& path, std::function<void(const WebResult&)> onDone) {
    pending_.push_back({web_.get(baseUrl_ + path, std::nullopt, 4 * 1024 * 1024), std::move(onDone)});
}

void OnlineScoresClient::loadTop(const std::string& board, int count, std::function<void(Rows)> onComplete) {
    get("/v1/boards/" + board + "/top?n=" + std::to_string(count),
        [onComplete = std::move(onComplete)](const WebResult& result) { onComplete(rowsOf(result)); });
}

void OnlineScoresClient::loadAround(const std::string& board, int reach, std::function<void(Rows)> onComplete) {
    get("/v1/boards/" + board + "/around/" + keys_.publicKeyHex() + "?n=" + std::to_string(reach),
        [onComplete = std::move(onComplete)](const WebResult& result) { onComplete(rowsOf(result)); });
}

void OnlineScoresClient::loadBestReplay(std::int64_t levelId, const std::string& playerHex,
                                        std::function<void(std::optional<std::string>)> onComplete) {
    get("/v1/songs/" + std::to_string(levelId) + "/replays/" + playerHex,
        [onComplete = std::move(onComplete)](const WebResult& result) {
            onComplete(result.ok() ? std::optional(result.body) : std::nullopt);
        });
}

// Completes before returning, unlike the loads, whose callbacks run from poll.
void OnlineScoresClient::reportScore(std::int64_t, const std::string&, std::function<void(bool)> onComplete) {
    onComplete(false);
}

void OnlineScoresClient::loadPlayerScore(const std::string& leaderboardId,
                                         std::function<void(LeaderboardScore)> onComplete) {
    const std::string self = keys_.publicKeyHex();
    // A reach of 0 asks for no neighbours. The first row counts only if it carries this player's
    // key, so another player's score is not reported as their own.
    loadAround(leaderboardId, 0, [self, onComplete = std::move(onComplete)](Rows rows) {
        if (!rows || rows->empty() || rows->front().player != self) return onComplete({});
        onComplete({true, rows->front().score});
    });
}

void OnlineScoresClient::showLeaderboard(const std::string& leaderboardId) {
    if (show_) show_(leaderboardId);
}

}  // namespace beatfall
