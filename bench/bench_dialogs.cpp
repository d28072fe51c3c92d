// The worst frame around opening the pause dialog, drawn as a player sees it: the frames before the back key,
// the frame that opens the dialog and the frames after, each the engine's update plus drawing and presenting.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "DrawnFrame.h"
#include "HeadlessPlay.h"
#include "OffscreenVideo.h"
#include "engine/sdl/SdlRenderer.h"
#include "play/rules/PauseFlow.h"

namespace beatfall {
namespace {

// The back key four seconds into a dense medium play: the frames before it, the frame that opens the pause
// dialog (its views drawn for the first time) and the frames after it. Each iteration is a fresh play screen
// and a fresh renderer, drawn from its first frame as the window draws it. The iteration's time is its worst
// frame around the opening.
void pauseDialogOpening(benchmark::State& state, const std::string& driver) {
    constexpr int kFramesAround = 30;
    std::vector<double> worstBefore;
    std::vector<double> opening;
    std::vector<double> worstAfter;
    for (auto _ : state) {
        HeadlessPlay play(denseChart(), 2, false, 10, "perfect", HeadlessBackend::kDefaultStep, 540, 960);
        CameraScript& camera = play.camera();
        std::unique_ptr<SdlVideo> window = bench::offscreenVideo(state, driver);
        if (!window) return;
        SdlRenderer renderer(window->renderer(), play.engine().resources());
        // Drawn from the screen's first frame, as the window draws it: the play starts and runs four seconds.
        for (int frame = 0; frame < 3600 && !(camera.hasStarted() && camera.readClock() > 4000); ++frame) {
            bench::drawnFrameMillis(play, renderer, window->renderer());
        }

        double before = 0;
        for (int frame = 0; frame < kFramesAround; ++frame) {
            before = std::max(before, bench::drawnFrameMillis(play, renderer, window->renderer()));
        }
        play.engine().input().pressBack();
        const double open = bench::drawnFrameMillis(play, renderer, window->renderer());
        if (camera.pauseFlow == nullptr || !camera.pauseFlow->isPauseDialogShown()) {
            state.SkipWithError("the back key did not open the pause dialog");
            return;
        }
        double after = 0;
        for (int frame = 0; frame < kFramesAround; ++frame) {
            after = std::max(after, bench::drawnFrameMillis(play, renderer, window->renderer()));
        }
        worstBefore.push_back(before);
        opening.push_back(open);
        worstAfter.push_back(after);
        state.SetIterationTime(std::max({before, open, after}) / 1000.0);
    }
    if (opening.empty()) return;
    // Medians over the iterations: a loaded machine's stray stall in one of them says nothing of the game.
    state.counters["worst_before_ms"] = bench::median(worstBefore);
    state.counters["opening_frame_ms"] = bench::median(opening);
    state.counters["worst_after_ms"] = bench::median(worstAfter);
    state.counters["worst_frame_ms"] =
        std::max({bench::median(worstBefore), bench::median(opening), bench::median(worstAfter)});
    state.counters["slowest_opening_ms"] = *std::max_element(opening.begin(), opening.end());
    state.SetLabel(driver);
}

void BM_PauseDialogOpeningSoftware(benchmark::State& state) { pauseDialogOpening(state, "software"); }
void BM_PauseDialogOpeningOpenGL(benchmark::State& state) { pauseDialogOpening(state, "opengl"); }
BENCHMARK(BM_PauseDialogOpeningSoftware)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PauseDialogOpeningOpenGL)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace beatfall
