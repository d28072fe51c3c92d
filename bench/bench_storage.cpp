// The preference store on a real file: what a committed set and a read from the database cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/storage/PreferenceStore.h"

namespace {

using beatfall::PreferenceStore;

// A fresh data folder on the same disk the temporary folder is on, removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "beatfall-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A store holding `count` keys, like a player's after some weeks of play.
void fill(PreferenceStore& store, int count) {
    for (int i = 0; i < count; ++i) store.setInt("Level_" + std::to_string(i) + "_Stars", i % 4);
}

void BM_SetIntCommitted(benchmark::State& state) {
    BenchFolder folder;
    PreferenceStore store(folder.path());
    fill(store, static_cast<int>(state.range(0)));
    int value = 0;
    for (auto _ : state) store.setInt("Coins", ++value);
    state.SetItemsProcessed(state.iterations());
}
// Real time: the cost is mostly waiting for the disk to confirm the commit.
BENCHMARK(BM_SetIntCommitted)->Arg(0)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    BenchFolder folder;
    PreferenceStore store(folder.path());
    fill(store, static_cast<int>(state.range(0)));
    store.setInt("Coins", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("Coins", 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_GetMissingKey(benchmark::State& state) {
    BenchFolder folder;
    PreferenceStore store(folder.path());
    fill(store, 1000);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("NeverSet", 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetMissingKey)->Unit(benchmark::kMicrosecond);

void BM_GetString(benchmark::State& state) {
    BenchFolder folder;
    PreferenceStore store(folder.path());
    store.setString("UnlockedSongs", std::string(static_cast<std::size_t>(state.range(0)), 'x'));
    for (auto _ : state) benchmark::DoNotOptimize(store.getString("UnlockedSongs", ""));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GetString)->Arg(16)->Arg(4096)->Unit(benchmark::kMicrosecond);

// Opening runs the integrity check, so it grows with the number of keys; it happens once per start.
void BM_OpenStore(benchmark::State& state) {
    BenchFolder folder;
    {
        PreferenceStore store(folder.path());
        fill(store, static_cast<int>(state.range(0)));
    }
    for (auto _ : state) {
        PreferenceStore store(folder.path());
        benchmark::DoNotOptimize(&store);
    }
}
BENCHMARK(BM_OpenStore)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
