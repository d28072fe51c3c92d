/*
 * Copies what the renderer has drawn into a memory surface, and can write that surface as a PNG.
 * savePng goes through read, so a frame that can't be measured or read back raises an error before
 * any folder or file is made.
 */
#include "engine/sdl/SdlScreenshot.h"

#include <SDL_image.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace beatfall {

SdlSurfacePtr SdlScreenshot::read(SDL_Renderer* renderer) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        throw std::runtime_error(std::string("cannot measure the frame: ") + SDL_GetError());
    }
    SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) throw std::runtime_error(std::string("cannot hold the frame: ") + SDL_GetError());
    // The null rectangle asks for the whole target; the surface's own pitch keeps rows aligned
    // even if they are padded.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0) {
        throw std::runtime_error(std::string("cannot read the frame back: ") + SDL_GetError());
    }
    return surface;
}

void SdlScreenshot::savePng(SDL_Renderer* renderer, const std::filesystem::path& file) {
    SdlSurfacePtr surface = read(renderer);
    std::error_code error;
    // An error here is not thrown; if the folder is still missing, saving the PNG below fails and
    // reports the file.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (IMG_SavePNG(surface.get(), file.c_str()) != 0) {
        throw std::runtime_error("cannot write the screenshot " + file.string() + ": " + IMG_GetError());
    }
}

}  // namespace beatfall
