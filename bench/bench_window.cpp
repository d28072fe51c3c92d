// The size the first window opens at on a real display (run under `xvfb-run -s "-screen 0 1920x1200x24"`): a
// size asked for with --window opens as asked when it fits the display's usable area.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/sdl/SdlVideo.h"

namespace beatfall {
namespace {

void BM_AskedWindowOpens(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("needs a display: run under xvfb-run -s \"-screen 0 1920x1200x24\"");
        return;
    }
    SdlVideoOptions video;
    video.width = static_cast<int>(state.range(0));
    video.height = static_cast<int>(state.range(1));
    video.vsync = false;
    video.renderDrivers = {"software"};
    video.sizeAsked = true;
    int width = 0;
    int height = 0;
    for (auto _ : state) {
        try {
            const auto window = std::make_unique<SdlVideo>(video);
            SDL_GetWindowSize(window->window(), &width, &height);
        } catch (const SdlVideoError& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
    SDL_Rect usable{};
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GetDisplayUsableBounds(0, &usable);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    state.counters["opened_width"] = width;
    state.counters["opened_height"] = height;
    state.counters["usable_width"] = usable.w;
    state.counters["usable_height"] = usable.h;
}
BENCHMARK(BM_AskedWindowOpens)->Args({1920, 1080})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace beatfall
