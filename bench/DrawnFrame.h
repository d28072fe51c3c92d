#pragma once

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/sdl/SdlRenderer.h"

namespace beatfall::bench {

// One whole frame as the window makes it: the engine's update, then drawing it and presenting it. `Screen` is a
// headless screen of the benchmarks, with its engine and its deterministic backend.
template <typename Screen>
double drawnFrameMillis(Screen& screen, SdlRenderer& renderer, SDL_Renderer* sdl) {
    const auto start = std::chrono::steady_clock::now();
    screen.backend().step();
    renderer.draw(screen.engine());
    SDL_RenderPresent(sdl);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The median over iterations: a loaded machine's stray stall in one of them says nothing of the game.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace beatfall::bench
