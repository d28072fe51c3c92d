#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>

namespace beatfall {

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// What the renderer has drawn, read back before it is presented.
class SdlScreenshot {
public:
    // The frame's pixels as an RGBA surface; throws std::runtime_error when the renderer cannot read them.
    static SdlSurfacePtr read(SDL_Renderer* renderer);
    // Writes the frame as a PNG; throws std::runtime_error naming the file when it cannot be written.
    static void savePng(SDL_Renderer* renderer, const std::filesystem::path& file);
};

}  // namespace beatfall
