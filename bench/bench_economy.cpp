// The player's records and wallet on a real store file: what settling a play costs, and a wallet read.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartRechargeTimer.h"
#include "economy/rules/HeartUtils.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameContext.h"

namespace {

using namespace beatfall;

// A fresh data folder on the disk the temporary folder is on, with a store installed as the game context.
class BenchProgress {
public:
    BenchProgress() {
        std::string pattern = (std::filesystem::temp_directory_path() / "beatfall-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
        store_ = std::make_unique<PreferenceStore>(path_);
        context_.preferences = store_.get();
        scope_ = std::make_unique<GameContext::Scope>(context_);
    }
    ~BenchProgress() {
        scope_.reset();
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchProgress(const BenchProgress&) = delete;
    BenchProgress& operator=(const BenchProgress&) = delete;

private:
    std::filesystem::path path_;
    std::unique_ptr<PreferenceStore> store_;
    GameContext context_;
    std::unique_ptr<GameContext::Scope> scope_;
};

// A player some weeks in: fifty songs with rewards and a wallet.
void playSomeWeeks() {
    for (int id = 1; id <= 50; ++id) {
        MusicItemWrapper song;
        song.id = id;
        song.title = "Song " + std::to_string(id);
        DBUtils::insertMusicInDb(song);
        DBUtils::setStarsCount(id, 3);
        DBUtils::setCrownCount(id, id % 4);
        DBUtils::setMusicBest(id, 1000 + id, 30000);
    }
    HeartUtils::setDefaultCounts();
    HeartUtils::increaseCoin(400, false);
}

// What the results of a hard play with three diamonds write: every count, the total, the best and the coin gift,
// committed together. A new song each time, so that every raise is a real write.
void BM_SettleAPlay(benchmark::State& state) {
    BenchProgress progress;
    playSomeWeeks();
    std::int32_t id = 1000;
    for (auto _ : state) {
        ++id;
        // As the results settle a play: all of it in one batch, one flush of the disk.
        PreferenceStore::Batch batch(GameContext::current().store());
        DBUtils::setStarsCount(id, 3);
        DBUtils::setCrownCount(id, 3);
        DBUtils::setCupCount(id, 3);
        DBUtils::setDiamondCount(id, 3);
        DBUtils::setTrustedScore(static_cast<std::int64_t>(DBUtils::getTrustedScore()) + 4200);
        DBUtils::setMusicBest(id, 4200, 30000);
        HeartUtils::increaseCoin(24);
        batch.commit();
    }
}
// Real time: the cost is mostly waiting for the disk to confirm each commit.
BENCHMARK(BM_SettleAPlay)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WalletRead(benchmark::State& state) {
    BenchProgress progress;
    playSomeWeeks();
    for (auto _ : state) benchmark::DoNotOptimize(HeartUtils::getCoinCount());
}
BENCHMARK(BM_WalletRead)->Unit(benchmark::kMicrosecond);

void BM_TotalsOverTheSongList(benchmark::State& state) {
    BenchProgress progress;
    playSomeWeeks();
    for (auto _ : state) benchmark::DoNotOptimize(DBUtils::getAllMusicLevelCounts());
}
BENCHMARK(BM_TotalsOverTheSongList)->Unit(benchmark::kMicrosecond);

// What every wallet bar asks each frame: the heart countdown, with no timer (0) and with one pending (1).
void BM_HeartCountdownFrame(benchmark::State& state) {
    BenchProgress progress;
    playSomeWeeks();
    if (state.range(0) == 1) HeartRechargeTimer::startTimer();
    for (auto _ : state) benchmark::DoNotOptimize(HeartRechargeTimer::frame());
}
BENCHMARK(BM_HeartCountdownFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
