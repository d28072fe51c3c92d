#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/net/WebClient.h"

namespace beatfall {
namespace {

// A song-sized file read through file://, as the offline catalogue is: what the transfer path itself costs.
class LocalSong {
public:
    explicit LocalSong(std::size_t bytes) {
        std::string pattern = (std::filesystem::temp_directory_path() / "beatfall-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
        dir_ = pattern;
        std::ofstream(dir_ / "song.mp3", std::ios::binary) << std::string(bytes, 'x');
        url_ = "file://" + (dir_ / "song.mp3").string();
    }
    ~LocalSong() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    LocalSong(const LocalSong&) = delete;
    LocalSong& operator=(const LocalSong&) = delete;

    const std::string& url() const { return url_; }
    std::filesystem::path scratch(const char* name) const { return dir_ / name; }

private:
    std::filesystem::path dir_;
    std::string url_;
};

// Polls as the game's frames do and returns the longest single poll: what one frame pays for the transfer.
double runToEnd(WebClient& client, const WebRequest& request) {
    using Clock = std::chrono::steady_clock;
    double longest = 0;
    while (!request.isDone()) {
        const auto start = Clock::now();
        client.poll();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return longest;
}

void BM_FileUrlIntoMemory(benchmark::State& state) {
    const LocalSong song(static_cast<std::size_t>(state.range(0)));
    WebClient client;
    for (auto _ : state) {
        WebRequest request = client.get(song.url());
        runToEnd(client, request);
        if (!request.result().ok()) state.SkipWithError(request.result().error.c_str());
        benchmark::DoNotOptimize(request.result().body.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FileUrlIntoMemory)->Arg(64 << 10)->Arg(8 << 20);

// Includes the flush to disk and the rename that make a download safe; `longest_poll_ms` is the longest a single
// poll of the game's thread took meanwhile, in the median download.
void BM_FileUrlIntoFile(benchmark::State& state) {
    const LocalSong song(static_cast<std::size_t>(state.range(0)));
    WebClient client;
    const auto target = song.scratch("copy.mp3");
    std::vector<double> longestPolls;
    for (auto _ : state) {
        WebRequest request = client.getToFile(song.url(), target);
        longestPolls.push_back(runToEnd(client, request));
        if (!request.result().ok()) state.SkipWithError(request.result().error.c_str());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    // The median download's longest poll: a busy machine pauses the polling thread now and then, in any poll.
    std::nth_element(longestPolls.begin(), longestPolls.begin() + longestPolls.size() / 2, longestPolls.end());
    state.counters["longest_poll_ms"] = longestPolls.empty() ? 0 : longestPolls[longestPolls.size() / 2];
}
BENCHMARK(BM_FileUrlIntoFile)->Arg(64 << 10)->Arg(8 << 20)->UseRealTime();

// The per-frame cost of the client with nothing to do, which every frame of the game pays.
void BM_IdlePoll(benchmark::State& state) {
    WebClient client;
    for (auto _ : state) client.poll();
}
BENCHMARK(BM_IdlePoll);

}  // namespace
}  // namespace beatfall
