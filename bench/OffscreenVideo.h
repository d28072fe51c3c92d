#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/sdl/SdlVideo.h"

namespace beatfall::bench {

// A window on SDL's offscreen driver with the given renderer, for drawing benchmarks; null (and the benchmark
// skipped with the reason) when this machine cannot start that renderer offscreen.
inline std::unique_ptr<SdlVideo> offscreenVideo(benchmark::State& state, const std::string& driver, int width = 540,
                                                int height = 960) {
    SdlVideoOptions video;
    video.width = width;
    video.height = height;
    video.offscreen = true;
    video.vsync = false;
    video.resizable = false;
    video.renderDrivers = {driver};
    video.softwareWithoutDisplay = false;
    std::unique_ptr<SdlVideo> window;
    try {
        window = std::make_unique<SdlVideo>(video);
    } catch (const SdlVideoError& error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
    if (window->rendererName() != driver) {
        state.SkipWithError(("renderer " + driver + " not available offscreen").c_str());
        return nullptr;
    }
    return window;
}

}  // namespace beatfall::bench
