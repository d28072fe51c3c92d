#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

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

void runToEnd(WebClient& client, const WebRequest& request) {
    while (!request.isDone()) client.poll();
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

// Includes the flush to disk and the rename that make a download safe.
void BM_FileUrlIntoFile(benchmark::State& state) {
    const LocalSong song(static_cast<std::size_t>(state.range(0)));
    WebClient client;
    const auto target = song.scratch("copy.mp3");
    for (auto _ : state) {
        WebRequest request = client.getToFile(song.url(), target);
        runToEnd(client, request);
        if (!request.result().ok()) state.SkipWithError(request.result().error.c_str());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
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
