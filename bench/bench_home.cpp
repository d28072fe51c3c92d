// The menu's home page in its steady state: its frames once it has shown, with the wheel's wait and the reward
// video's cap both counting down and a native ad in its panel. Reports the mean and the worst of 600 frames, the
// engine's update alone on the deterministic backend and the whole drawn frame on SDL's offscreen driver.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "DrawnFrame.h"
#include "HeadlessPlay.h"
#include "OffscreenVideo.h"
#include "ads/rules/AdFrequencyCap.h"
#include "ads/rules/AdLoadChains.h"
#include "economy/rules/HeartUtils.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlRenderer.h"
#include "game/EngineBindings.h"
#include "support/ScriptedNativeAdService.h"
#include "support/MainPageScene.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall {
namespace {

constexpr int kSettleFrames = 60;
constexpr int kMeasuredFrames = 600;

// The home page on the deterministic backend at 540 x 960, in a fresh data folder.
class HeadlessHome {
public:
    HeadlessHome()
        : folder_(std::filesystem::temp_directory_path() /
                  ("beatfall-bench-home-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)))),
          engine_(HeadlessPlay::options(folder_, 540, 960)),
          backend_(engine_, HeadlessBackend::kDefaultStep),
          bindings_(engine_) {
        HeartUtils::setDefaultCounts();
        FortuneWheelTimer::updateLastWheelTurn();
        AdFrequencyCap::canLoadAd();
        AdFrequencyCap::increaseAdCount();
        natives_.stock("mainPageNativePlacement", NativeAd{.id = "house-1",
                                                           .title = "بیت فال پلاس",
                                                           .description = "آهنگ های تازه هر هفته",
                                                           .callToAction = "نصب کن",
                                                           .iconUrl = "shape:star"});
        natives_.completions().setImmediate(true);
        ads_.loadChangeTabAds();
        testing::MainPageScene::registerWith(engine_, {.ads = &ads_, .adService = &natives_});
        auto load = engine_.screens().load(testing::MainPageScene::kScreenName);
        backend_.runUntil([&] { return load->isDone(); }, 10);
    }
    ~HeadlessHome() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    Engine& engine() { return engine_; }
    HeadlessBackend& backend() { return backend_; }

private:
    std::filesystem::path folder_;
    Engine engine_;
    HeadlessBackend backend_;
    EngineBindings bindings_;
    ScriptedNativeAdService natives_;
    AdLoadChains ads_{natives_, nullptr, AdPlacements{}};
};

void report(benchmark::State& state, const std::vector<double>& means, const std::vector<double>& worsts) {
    if (means.empty()) return;
    state.counters["mean_ms"] = bench::median(means);
    state.counters["max_ms"] = *std::max_element(worsts.begin(), worsts.end());
    state.counters["frames"] = kMeasuredFrames;
}

// Each iteration: a fresh home page, settled, then 600 frames of the engine's update timed one by one.
void BM_HomeUpdateHeadless(benchmark::State& state) {
    std::vector<double> means;
    std::vector<double> worsts;
    for (auto _ : state) {
        HeadlessHome home;
        for (int frame = 0; frame < kSettleFrames; ++frame) home.backend().step();
        double total = 0;
        double worst = 0;
        for (int frame = 0; frame < kMeasuredFrames; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            home.backend().step();
            const double millis =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            total += millis;
            worst = std::max(worst, millis);
        }
        means.push_back(total / kMeasuredFrames);
        worsts.push_back(worst);
        state.SetIterationTime(total / kMeasuredFrames / 1000.0);
    }
    report(state, means, worsts);
}

// The same frames drawn and presented by a renderer of SDL's offscreen driver.
void homeDrawn(benchmark::State& state, const std::string& driver) {
    std::vector<double> means;
    std::vector<double> worsts;
    std::vector<double> textures;
    std::vector<double> firsts;
    for (auto _ : state) {
        HeadlessHome home;
        std::unique_ptr<SdlVideo> window = bench::offscreenVideo(state, driver);
        if (!window) return;
        SdlRenderer renderer(window->renderer(), home.engine().resources());
        // The first frame sets up the renderer's shaders and the page's textures: reported apart.
        firsts.push_back(bench::drawnFrameMillis(home, renderer, window->renderer()));
        for (int frame = 1; frame < kSettleFrames; ++frame) {
            bench::drawnFrameMillis(home, renderer, window->renderer());
        }
        const std::uint64_t texturesBefore = renderer.texturesCreated();
        double total = 0;
        double worst = 0;
        for (int frame = 0; frame < kMeasuredFrames; ++frame) {
            const double millis = bench::drawnFrameMillis(home, renderer, window->renderer());
            total += millis;
            worst = std::max(worst, millis);
        }
        means.push_back(total / kMeasuredFrames);
        worsts.push_back(worst);
        textures.push_back(static_cast<double>(renderer.texturesCreated() - texturesBefore));
        state.SetIterationTime(total / kMeasuredFrames / 1000.0);
    }
    report(state, means, worsts);
    // The countdowns' texts change once a second: their pictures are the textures a steady page makes.
    if (!textures.empty()) state.counters["textures_made"] = bench::median(textures);
    if (!firsts.empty()) state.counters["first_frame_ms"] = *std::max_element(firsts.begin(), firsts.end());
    state.SetLabel(driver);
}

void BM_HomeDrawnSoftware(benchmark::State& state) { homeDrawn(state, "software"); }
void BM_HomeDrawnOpenGL(benchmark::State& state) { homeDrawn(state, "opengl"); }

BENCHMARK(BM_HomeUpdateHeadless)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeDrawnSoftware)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeDrawnOpenGL)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace beatfall
