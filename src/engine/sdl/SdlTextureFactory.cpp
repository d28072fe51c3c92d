/*
 * Converts coverage, a plain colour or an SDL surface into a texture owned by the returned
 * pointer. The pixel-based makers build a packed four-byte buffer and pass it to upload; they and
 * fromSurface end in finish, which counts the texture and sets its blending and filtering.
 * Failures return null and leave the count alone.
 */
#include "engine/sdl/SdlTextureFactory.h"

#include <vector>

#include "engine/Log.h"

namespace beatfall {

SdlTexturePtr SdlTextureFactory::fromCoverage(const std::uint8_t* coverage, int width, int height, int pitch) {
    return fromCoverage(coverage, width, height, pitch, SDL_Color{255, 255, 255, 255});
}

SdlTexturePtr SdlTextureFactory::fromCoverage(const std::uint8_t* coverage, int width, int height, int pitch,
                                              SDL_Color colour) {
    if (width <= 0 || height <= 0) return nullptr;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    for (int y = 0; y < height; ++y) {
        // The source may have padded rows, so it advances by pitch while the target is packed.
        const std::uint8_t* source = coverage + static_cast<std::ptrdiff_t>(y) * pitch;
        std::uint8_t* target = pixels.data() + static_cast<std::ptrdiff_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            // Colour is written even where coverage is zero, so linear filtering doesn't pull a
            // dark fringe into soft edges.
            target[x * 4] = colour.r;
            target[x * 4 + 1] = colour.g;
            target[x * 4 + 2] = colour.b;
            // Adding 127 rounds to the nearest value: coverage 128 at alpha 128 gives 16511 / 255
            // = 64.
            target[x * 4 + 3] = static_cast<std::uint8_t>((source[x] * colour.a + 127) / 255);
        }
    }
    return upload(SDL_PIXELFORMAT_RGBA32, pixels.data(), width, height);
}

SdlTexturePtr SdlTextureFactory::opaqueColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int width,
                                              int height) {
    if (width <= 0 || height <= 0) return nullptr;
    // SDL ignores the top byte in this format, so the texture has no alpha of its own and the
    // alpha mod alone sets its opacity.
    const std::uint32_t pixel = 0xFF000000U | (std::uint32_t{red} << 16U) | (std::uint32_t{green} << 8U) | blue;
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), pixel);
    return upload(SDL_PIXELFORMAT_RGB888, pixels.data(), width, height);
}

SdlTexturePtr SdlTextureFactory::fromSurface(SDL_Surface* surface) {
    // SDL copies the pixels; the surface still belongs to the caller.
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (texture == nullptr) {
        Log::warning("cannot make a texture of a picture: ", SDL_GetError());
        return nullptr;
    }
    return finish(texture);
}

SdlTexturePtr SdlTextureFactory::upload(Uint32 format, const void* pixels, int width, int height) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
        Log::warning("cannot make a ", width, "x", height, " texture: ", SDL_GetError());
        return nullptr;
    }
    if (SDL_UpdateTexture(texture, nullptr, pixels, width * 4) != 0) {
        Log::warning("cannot fill a texture: ", SDL_GetError());
        // No smart pointer owns the texture until finish, so it must be released by hand here.
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return finish(texture);
}

SdlTexturePtr SdlTextureFactory::finish(SDL_Texture* texture) {
    ++created_;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return SdlTexturePtr(texture);
}

}  // namespace beatfall
