#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/sdl/SdlTextureCache.h"
#include "engine/sdl/SdlTextureFactory.h"

namespace beatfall {

// Large translucent fills (a dialog's shade over the whole window) for the software renderer, drawn as copies of a
// small opaque tile of their colour blended by its alpha mod: the renderer's own blended fill costs about three
// times as much, a third of a 1920 x 1080 frame for one shade. The result differs from the fill's by rounding
// alone.
class SdlTranslucentFills {
public:
    static constexpr int kTileSize = 64;
    // Below this many pixels the fill is cheap enough and the copies' count would cost more.
    static constexpr int kMinArea = 128 * 128;
    static constexpr std::uint64_t kIdleFrames = 600;

    explicit SdlTranslucentFills(SdlTextureFactory& factory) : factory_(factory) {}

    // Blends the whole pixels the renderer's fill of `rect` would cover; false when it leaves the fill to the
    // renderer (a small rectangle, or no tile could be made).
    bool fill(const SDL_FRect& rect, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha,
              std::uint64_t frame);
    void sweep(std::uint64_t frame) { tiles_.sweep(frame); }
    std::size_t size() const { return tiles_.size(); }

private:
    SDL_Texture* tile(std::uint32_t rgb, std::uint64_t frame);

    SdlTextureFactory& factory_;
    SdlTextureCache<std::uint32_t, SdlTexturePtr, std::hash<std::uint32_t>> tiles_{kIdleFrames};
};

}  // namespace beatfall
