#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "server/ClientAddress.h"
#include "server/LevelSource.h"
#include "server/RedisPool.h"
#include "server/RedisProcess.h"
#include "server/RulesReplayVerifier.h"
#include "server/ScoreHttpServer.h"
#include "server/ScoreService.h"
#include "server/ScoreStore.h"
#include "support/TempDir.h"

namespace beatfall {
class OnlineScoresClient;
class WebClient;
}  // namespace beatfall

namespace beatfall::testing {

// A song of eight beats (id 41): short enough to play in a test; its plays on easy, medium and hard score apart.
constexpr std::string_view kScoredLevel =
    R"({"id":41,"beatList":[800,1200,1600,2000,2400,2800,3200,3600],"endTime":4400})";

// The catalogue, in memory: the levels replays are judged against (41, and 42 for "another level").
class MemoryLevels : public LevelSource {
public:
    MemoryLevels();
    std::optional<std::string> levelJson(std::int64_t levelId) override;

private:
    std::map<std::int64_t, std::string> levels_;
};

// The replay the game program records of its automatic play of kScoredLevel with these autoplay options (made
// once per test program and options).
const std::string& recordedPlay(const std::string& options);

// Runs the web client and `client` until `done` holds (10 s at most).
bool pumpUntil(WebClient& web, OnlineScoresClient& client, const std::function<bool()>& done);

// A score server on 127.0.0.1 over its own redis-server, serving until the rig dies; 127.0.0.1 is its trusted proxy.
class ScoreServerRig {
public:
    explicit ScoreServerRig(ServiceLimits limits);
    ~ScoreServerRig();

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    RulesReplayVerifier& verifier() { return verifier_; }
    RedisProcess& redis() { return redis_; }

private:
    TempDir folder_;
    RedisProcess redis_{folder_.path()};
    RedisPool pool_{redis_.address(), 4};
    ScoreStore store_{pool_};
    MemoryLevels levels_;
    RulesReplayVerifier verifier_{levels_};
    ScoreService service_;
    ScoreHttpServer http_{service_, ClientAddress({"127.0.0.1"})};
    int port_ = 0;
    std::thread serving_;
};

}  // namespace beatfall::testing
