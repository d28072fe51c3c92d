#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace beatfall {

struct SdlTextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;

// Makes every texture the renderer draws, blended and smoothly scaled, and counts them: a frame that changed
// nothing must make none.
class SdlTextureFactory {
public:
    explicit SdlTextureFactory(SDL_Renderer* renderer) : renderer_(renderer) {}

    // A white texture whose alpha is the coverage, for tinting with the colour mod. Null (logged) on failure.
    SdlTexturePtr fromCoverage(const std::uint8_t* coverage, int width, int height, int pitch);
    // The same in a colour of its own, drawn untinted: the software renderer copies a texture several times faster
    // when no colour or alpha mod is set.
    SdlTexturePtr fromCoverage(const std::uint8_t* coverage, int width, int height, int pitch, SDL_Color colour);
    // An opaque texture of one colour, blended by its alpha mod alone: the software renderer blends a copy of it
    // several times faster than a translucent fill or a tinted copy.
    SdlTexturePtr opaqueColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int width, int height);
    // A picture as it is; the colour mod still tints it.
    SdlTexturePtr fromSurface(SDL_Surface* surface);

    std::uint64_t created() const { return created_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    // A static texture of four-byte pixels, rows packed.
    SdlTexturePtr upload(Uint32 format, const void* pixels, int width, int height);
    SdlTexturePtr finish(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    std::uint64_t created_ = 0;
};

}  // namespace beatfall
