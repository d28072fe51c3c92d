/*
 * Measures what a score submission costs, first as judging alone in this process and then over
 * HTTP against a local server backed by redis. A shared rig starts the server and has the game
 * program record one play, which both benchmarks reuse. The judging benchmark hands that replay
 * straight to the verifier, while the submission benchmark turns it into many distinct signed
 * bodies and posts them from several client threads. The level id 51 has to agree between the
 * level's JSON, the level source and the signed message.
 */
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <span>
#include <thread>

#include "level/rules/MusicItem.h"
#include "play/rules/ReplayFile.h"
#include "server/ClientAddress.h"
#include "server/RedisPool.h"
#include "server/RedisProcess.h"
#include "server/RulesReplayVerifier.h"
#include "server/ScoreHttpServer.h"
#include "server/ScoreService.h"
#include "server/ScoreStore.h"
#include "server/Submission.h"
#include "services/PlayerSignature.h"
#include "support/FileText.h"
#include "support/GameProgram.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

// A 2-minute song of 480 beats, played perfectly by the game program on hard: each submission re-judges it.
std::string longLevel() {
    std::string beats;
    // Beats run from 1000 to 120750 in steps of 250, which makes 480; the comma goes in before
    // each beat except the first.
    for (int at = 1000; at < 121000; at += 250) beats += (beats.empty() ? "" : ",") + std::to_string(at);
    return R"({"id":51,"beatList":[)" + beats + R"(],"endTime":122000})";
}

class OneLevel : public LevelSource {
public:
    explicit OneLevel(std::string json) : json_(std::move(json)) {}
    std::optional<std::string> levelJson(std::int64_t levelId) override {
        return levelId == 51 ? std::optional(json_) : std::nullopt;
    }

private:
    std::string json_;
};

// One server on 127.0.0.1 over a fresh redis-server, and the recorded play.
struct Rig {
    // Members are built in this order and destroyed in reverse, and the later ones are constructed
    // from earlier ones: redis lives in the folder, the pool needs the redis address, and the
    // store, verifier, service and server follow.
    testing::TempDir folder;
    testing::RedisProcess redis{folder.path()};
    RedisPool pool{redis.address(), 32};
    ScoreStore store{pool};
    // The source holds the level as toJson writes it, not the raw text that goes into song.json
    // for the game program.
    OneLevel levels{MusicItem::fromJson(longLevel()).toJson()};
    RulesReplayVerifier verifier{levels};
    ScoreService service{store, verifier, ServiceLimits{1 << 20, 1'000'000, 1'000'000, 100}};
    ScoreHttpServer http{service, ClientAddress({})};
    int port = 0;
    std::thread serving;
    Replay replay;

    Rig() {
        // sodium_init returns 1 when the library is already initialised, so only a negative result
        // counts as failure.
        if (sodium_init() < 0 || !http.bind("127.0.0.1", port)) throw std::runtime_error("cannot serve");
        serving = std::thread([this] { http.serve(); });
        testing::writeFile(folder / "song.json", longLevel());
        testing::runGameProgram(folder.path(), "autoplay --level " + (folder / "song.json").string() +
                                                   " --difficulty 3 --record " + (folder / "play.replay").string() +
                                                   " --data-dir " + (folder / "data").string());
        const std::string bytes = testing::readFile(folder / "play.replay");
        replay = ReplayFile::read(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    // Stopping and joining happen before any member is destroyed, so the serving thread never
    // outlives the service and store it uses. Destroying a thread that is still joinable would end
    // the program.
    ~Rig() {
        http.stop();
        serving.join();
    }
};

// Built on the first call and kept until the program exits, so both benchmarks share one server
// and one store. Each benchmark makes that first call outside its timed part.
Rig& rig() {
    static Rig shared;
    return shared;
}

// A distinct replay of the same play (its game version differs) signed by a fresh key: never a duplicate.
std::string freshSubmission(int serial) {
    Replay copy = rig().replay;
    copy.gameVersion += "+" + std::to_string(serial);
    const std::vector<std::uint8_t> file = ReplayFile::write(copy);
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    // The signature stays empty here because it is made over the digest of the replay bytes this
    // object holds. Keys and signatures are raw bytes that may contain zeros, hence the explicit
    // lengths.
    Submission submission{
        {reinterpret_cast<const char*>(publicKey), sizeof publicKey}, "", 51, {file.begin(), file.end()}, ""};
    const std::string message = PlayerSignature::message(51, "", PlayerSignature::digestHex(submission.replay));
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         secretKey);
    submission.signature.assign(reinterpret_cast<const char*>(signature), sizeof signature);
    return submission.toJson();
}

// The judging alone, in this process, for comparison with one worker's latency: what is not the server's own cost.
void BM_JudgeOnly(benchmark::State& state) {
    const std::vector<std::uint8_t> file = ReplayFile::write(rig().replay);
    const std::string replay(file.begin(), file.end());
    for (auto _ : state) benchmark::DoNotOptimize(rig().verifier.verifiedScore(51, replay));
}
BENCHMARK(BM_JudgeOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// N workers, each with its own connection, send 100 submissions each (bounded: 100 × N, and 60 s at most):
// verified submissions a second and the latency of one, p50 and p99.
void BM_VerifiedSubmissions(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    constexpr int kEach = 100;
    // Running the sizes 1, 2, 4 and 8 once each uses serials 0 to 1499.
    static std::atomic<int> serial{0};  // across runs too: every replay sent is new to the store
    for (auto _ : state) {
        // Signing and serialising the bodies is kept out of the measured time.
        state.PauseTiming();
        std::vector<std::vector<std::string>> bodies(workers);
        for (auto& batch : bodies) {
            for (int i = 0; i < kEach; ++i) batch.push_back(freshSubmission(serial++));
        }
        // Each worker appends only to its own inner vector and the outer one is never resized, so
        // no lock is needed; the joins below make the results visible here.
        std::vector<std::vector<double>> latencies(workers);
        std::atomic<int> refused{0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (int w = 0; w < workers; ++w) {
            threads.emplace_back([&, w] {
                httplib::Client client("127.0.0.1", rig().port);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);  // as libcurl, the game's client, sends
                for (const std::string& body : bodies[w]) {
                    // The deadline is checked only before a send, so a post already under way
                    // finishes and is counted.
                    if (std::chrono::steady_clock::now() > deadline) break;
                    const auto sent = std::chrono::steady_clock::now();
                    const auto result = client.Post("/v1/submissions", body, "application/json");
                    latencies[w].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
                    if (!result || result->status != 200) {
                        // Only the first refusal is printed, though each one is counted.
                        if (refused++ == 0)
                            std::fprintf(stderr, "refused: %s\n", result ? result->body.c_str() : "no answer");
                    }
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<double> all;
        for (const auto& each : latencies) all.insert(all.end(), each.begin(), each.end());
        std::sort(all.begin(), all.end());
        // One refusal voids the run, and the empty check protects the percentile indexing below.
        if (refused > 0 || all.empty()) {
            state.SkipWithError("a submission was refused");
            return;
        }
        // Divides the posts actually made, not 100 × N, so the rate still holds if the deadline
        // cut the run short.
        state.counters["submissions_per_s"] = static_cast<double>(all.size()) / seconds;
        state.counters["p50_ms"] = all[all.size() / 2];
        // With 800 latencies this picks index 792, and with 100 it picks index 99, the slowest.
        state.counters["p99_ms"] = all[all.size() * 99 / 100];
        state.counters["replay_bytes"] = static_cast<double>(ReplayFile::write(rig().replay).size());
    }
}
// One iteration is already a whole batch. Real time is used because the work happens in other
// threads while this one waits in join.
BENCHMARK(BM_VerifiedSubmissions)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace beatfall
