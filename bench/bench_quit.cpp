// Quitting the game: the home page's quit button, or the back key (Escape) with nothing open, pressed in the game
// running in its window as `beatfall` runs it (SDL's offscreen driver and its dummy sound device, the desktop
// services, the ad loader, the menu music, the sample catalogue, the start-up screen's way to the menu), timed from
// the press until the frame loop has returned and everything the program made is gone, as main leaves it to exit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/storage/PreferenceStore.h"
#include "game/EngineBindings.h"
#include "screens/AdDestinations.h"
#include "screens/MenuScreenLayout.h"
#include "screens/PlayScreenServices.h"
#include "screens/StartupScreenLayout.h"
#include "shell/DesktopServices.h"
#include "shell/IntroAudioScript.h"
#include "shell/MenuPageScript.h"
#include "shell/MyAdLoader.h"
#include "shell/rules/FortuneWheelTimer.h"

namespace beatfall {
namespace {

using Clock = std::chrono::steady_clock;

enum class Way { QuitButton, BackKey };

// Presses the way out once the menu has shown for half a second, and notes when.
class QuitPresser : public Component {
public:
    QuitPresser(Way way, std::optional<Clock::time_point>& pressedAt) : way_(way), pressedAt_(pressedAt) {}

    void update() override {
        if (pressedAt_) return;
        Scene* screen = engine().screens().current();
        if (screen == nullptr || screen->name() != MenuScreenLayout::kScreenName) return;
        if (++framesOnMenu_ < 30) return;
        pressedAt_ = Clock::now();
        if (way_ == Way::BackKey) {
            engine().input().pressBack();
            return;
        }
        Node* quit = screen->canvas().find("Home/MainPage/RoundButtons/Quit/Button");
        if (quit != nullptr && quit->button && quit->button->onClick) quit->button->onClick();
    }

private:
    Way way_;
    std::optional<Clock::time_point>& pressedAt_;
    int framesOnMenu_ = 0;
};

EngineOptions optionsFor(const std::filesystem::path& dataDir) {
    EngineOptions options;
    options.paths.dataDir = dataDir;
    options.paths.assetsDir = Paths::defaultAssetsDir();
    options.settings = Settings::load(options.paths.assetsDir / "settings.json");
    // As out of the box: the sample catalogue beside the program.
    options.settings.set("contentBaseUrl", "file://" + std::string(BEATFALL_CATALOGUE_DIR));
    return options;
}

// One run of the game to the menu and out again; the seconds from the press to the end, or none when the run
// did not reach the press.
std::optional<double> runAndQuit(const std::filesystem::path& dataDir, Way way) {
    std::optional<Clock::time_point> pressedAt;
    {
        Engine engine(optionsFor(dataDir));
        EngineBindings bindings(engine);
        // A player past the first launch: the menu opens, with no free spin over it.
        engine.preferences().setInt(MenuPageScript::PREF_TUTORIAL, 1);
        FortuneWheelTimer::updateLastWheelTurn();
        DesktopServices services(engine);
        PlayScreenServices::setGameServices(&services.gameServices());
        AdDestinations::bind(services.nativeAds(), engine);
        MyAdLoader::createIn(engine.screens().persistent(), services.nativeAds(), &services.rewardedVideos());
        IntroAudioScript::createIn(engine.screens().persistent());
        StartupScreenLayout::openAsFirstScreen(engine);
        engine.screens().persistent().world().addChild("QuitPresser").addComponent<QuitPresser>(way, pressedAt);
        SdlBackendOptions window;
        window.vsync = false;
        SdlBackend backend(engine, window);
        backend.run();
    }
    if (!pressedAt) return std::nullopt;
    return std::chrono::duration<double>(Clock::now() - *pressedAt).count();
}

void BM_QuitEndsTheGame(benchmark::State& state) {
    const Way way = state.range(0) == 0 ? Way::QuitButton : Way::BackKey;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    double worst = 0;
    int run = 0;
    for (auto _ : state) {
        const std::filesystem::path dataDir =
            std::filesystem::temp_directory_path() / ("beatfall-bench-quit-" + std::to_string(run++));
        std::filesystem::remove_all(dataDir);
        const std::optional<double> seconds = runAndQuit(dataDir, way);
        std::filesystem::remove_all(dataDir);
        if (!seconds) {
            state.SkipWithError("the game did not reach the menu's quit");
            return;
        }
        state.SetIterationTime(*seconds);
        worst = std::max(worst, *seconds);
    }
    state.counters["worstMs"] = worst * 1000;
}

BENCHMARK(BM_QuitEndsTheGame)
    ->ArgName("backKey")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace beatfall
