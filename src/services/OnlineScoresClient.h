#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"
#include "services/BoardEntry.h"
#include "services/GameServicesClient.h"
#include "services/PlaySubmitter.h"
#include "services/PlayerKeys.h"

namespace beatfall {

class PreferenceStore;
class WebClient;

// The game services on our own score server (the `scoresUrl` setting; docs/SCORES_API.md). A new best goes as its
// replay, signed with the player's keys: the server judges it again and keeps the score its rules give. Waiting
// submissions are kept in the store ("PREF_SCORE_QUEUE") and sent one at a time, in order, whenever the server
// answers; a refusal drops one (it would be refused again), a dead server or "try later" keeps it.
class OnlineScoresClient : public GameServicesClient, public PlaySubmitter {
public:
    static constexpr const char* kSetting = "scoresUrl";
    static constexpr const char* kQueueKey = "PREF_SCORE_QUEUE";
    static constexpr std::size_t kLongestQueue = 32;  // past it the oldest waiting play is dropped
    // How long a play waits after the server did not take it, so an offline game does not call it every frame.
    static constexpr std::chrono::seconds kRetryAfter{30};

    using ShowBoard = std::function<void(const std::string& leaderboardId)>;
    using Rows = std::optional<std::vector<BoardEntry>>;  // nullopt: the server did not answer

    OnlineScoresClient(std::string baseUrl, PreferenceStore& store, WebClient& web);

    void setName(std::string name) { name_ = std::move(name); }
    void setShowBoard(ShowBoard show) { show_ = std::move(show); }
    const PlayerKeys& keys() const { return keys_; }

    // Queues the replay of a new best of the song and starts sending.
    void submitPlay(std::int64_t levelId, std::string replay) override;
    std::size_t waiting() const;
    // Advances the requests in flight and starts the next waiting submission; once per frame, after the web
    // client's poll.
    void poll();

    void loadTop(const std::string& board, int count, std::function<void(Rows)> onComplete);
    void loadAround(const std::string& board, int reach, std::function<void(Rows)> onComplete);
    // The replay of the player's verified best on the song; nullopt when there is none or no answer.
    void loadBestReplay(std::int64_t levelId, const std::string& playerHex,
                        std::function<void(std::optional<std::string>)> onComplete);

    void activate() override {}
    void authenticate(std::function<void(bool signedIn)> onComplete) override { onComplete(true); }
    // The server counts verified replays only: a bare score is not sent (submitPlay sends the play).
    void reportScore(std::int64_t score, const std::string& leaderboardId,
                     std::function<void(bool submitted)> onComplete) override;
    void loadPlayerScore(const std::string& leaderboardId, std::function<void(LeaderboardScore)> onComplete) override;
    void showLeaderboard(const std::string& leaderboardId) override;
    void signOut() override {}

private:
    struct Pending {
        WebRequest request;
        std::function<void(const WebResult&)> onDone;
    };
    void sendNext();
    void answered(const WebResult& result);
    void get(const std::string& path, std::function<void(const WebResult&)> onDone);

    std::string baseUrl_;
    PreferenceStore& store_;
    WebClient& web_;
    PlayerKeys keys_;
    std::string name_;
    ShowBoard show_;
    std::vector<Pending> pending_;
    bool sending_ = false;
    std::chrono::steady_clock::time_point nextAttempt_{};
};

}  // namespace beatfall
