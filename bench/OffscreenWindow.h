#pragma once

// A window on SDL's offscreen video driver with one given renderer, for the benchmarks that draw.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/sdl/SdlVideo.h"

namespace beatfall {

// Null, with the benchmark skipped and told why, when the driver does not start offscreen on this machine.
inline std::unique_ptr<SdlVideo> offscreenWindow(benchmark::State& state, const std::string& driver) {
    SdlVideoOptions video;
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

}  // namespace beatfall
