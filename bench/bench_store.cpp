// The store over the menu, drawn as a player sees it: the worst frame of opening each of its four tabs (the frame
// that shows the tab and the frames after it), and the textures made when the player switches between tabs that
// were all shown once already.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DrawnFrame.h"
#include "HeadlessPlay.h"
#include "OffscreenVideo.h"
#include "economy/HeartDialogScript.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlRenderer.h"
#include "game/EngineBindings.h"
#include "screens/MenuScreenLayout.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall {
namespace {

constexpr int kFramesAfter = 10;
constexpr int kSettleFrames = 120;  // two seconds of the menu before the store opens
using Tab = HeartDialogScript::Tab;
constexpr std::array<Tab, 4> kTabs{Tab::Coins, Tab::Hearts, Tab::Boosters, Tab::Items};

// The menu on the deterministic backend at 540 x 960, in a fresh data folder.
class HeadlessMenu {
public:
    HeadlessMenu()
        : folder_(std::filesystem::temp_directory_path() /
                  ("beatfall-bench-store-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)))),
          engine_(HeadlessPlay::options(folder_, 540, 960)),
          backend_(engine_, HeadlessBackend::kDefaultStep),
          bindings_(engine_) {
        HeartUtils::increaseCoin(480, false);
        FortuneWheelTimer::updateLastWheelTurn();  // a player past the first launch: no free spin over the store
        MenuScreenLayout::registerWith(engine_);
        auto load = engine_.screens().load(MenuScreenLayout::kScreenName);
        backend_.runUntil([&] { return load->isDone(); }, 10);
        store_ = engine_.screens().current()->canvas().find("store")->getComponent<HeartDialogScript>();
    }
    ~HeadlessMenu() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    Engine& engine() { return engine_; }
    HeadlessBackend& backend() { return backend_; }
    HeartDialogScript& store() { return *store_; }

private:
    std::filesystem::path folder_;
    Engine engine_;
    HeadlessBackend backend_;
    EngineBindings bindings_;
    HeartDialogScript* store_ = nullptr;
};

// Each iteration: a fresh menu and renderer drawn for two seconds, then each tab opened in turn (the store's first
// showing with it) and drawn for a few frames; then every tab shown again while the new textures are counted. The
// iteration's time is its worst frame of opening a tab.
void storeTabs(benchmark::State& state, const std::string& driver) {
    std::array<std::vector<double>, 4> worstOfTab;
    std::vector<double> texturesOnSwitch;
    std::vector<double> menuFrames;
    for (auto _ : state) {
        HeadlessMenu menu;
        std::unique_ptr<SdlVideo> window = bench::offscreenVideo(state, driver);
        if (!window) return;
        SdlRenderer renderer(window->renderer(), menu.engine().resources());
        // The menu alone, for comparison: its worst frame once its first second is over.
        double menuWorst = 0;
        for (int frame = 0; frame < kSettleFrames; ++frame) {
            const double millis = bench::drawnFrameMillis(menu, renderer, window->renderer());
            if (frame >= kSettleFrames / 2) menuWorst = std::max(menuWorst, millis);
        }
        menuFrames.push_back(menuWorst);
        double worst = 0;
        for (std::size_t i = 0; i < kTabs.size(); ++i) {
            menu.store().open(kTabs[i]);
            double tabWorst = 0;
            for (int frame = 0; frame <= kFramesAfter; ++frame) {
                tabWorst = std::max(tabWorst, bench::drawnFrameMillis(menu, renderer, window->renderer()));
            }
            worstOfTab[i].push_back(tabWorst);
            worst = std::max(worst, tabWorst);
        }
        const std::uint64_t before = renderer.texturesCreated();
        for (int round = 0; round < 2; ++round) {
            for (Tab tab : kTabs) {
                menu.store().selectTab(tab);
                bench::drawnFrameMillis(menu, renderer, window->renderer());
            }
        }
        texturesOnSwitch.push_back(static_cast<double>(renderer.texturesCreated() - before));
        state.SetIterationTime(worst / 1000.0);
    }
    if (texturesOnSwitch.empty()) return;
    const char* names[] = {"coins_tab_worst_ms", "hearts_tab_worst_ms", "boosters_tab_worst_ms", "items_tab_worst_ms"};
    for (std::size_t i = 0; i < kTabs.size(); ++i) state.counters[names[i]] = bench::median(worstOfTab[i]);
    state.counters["menu_worst_ms"] = bench::median(menuFrames);
    state.counters["textures_on_switch"] = *std::max_element(texturesOnSwitch.begin(), texturesOnSwitch.end());
    state.SetLabel(driver);
}

void BM_StoreTabsSoftware(benchmark::State& state) { storeTabs(state, "software"); }
void BM_StoreTabsOpenGL(benchmark::State& state) { storeTabs(state, "opengl"); }
BENCHMARK(BM_StoreTabsSoftware)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreTabsOpenGL)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace beatfall
