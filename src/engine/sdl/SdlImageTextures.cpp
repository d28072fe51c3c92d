/*
 * Looks a picture up by name in the cache and, on a miss, finds its file, decodes it with
 * SDL_image and turns it into a texture. A failure is cached too, as an empty texture, so a
 * missing file is not searched for again on the next frame.
 */
#include "engine/sdl/SdlImageTextures.h"

#include <SDL_image.h>

#include <memory>
#include <system_error>

#include "engine/Log.h"

namespace beatfall {

std::filesystem::path SdlImageTextures::resolve(const std::string& name) const {
    const std::filesystem::path path(name);
    std::error_code error;
    // With an error code the check gives false instead of throwing, and the name is then looked up
    // among the resources.
    if (path.is_absolute() && std::filesystem::is_regular_file(path, error)) return path;
    return resources_.find(name).value_or(std::filesystem::path());
}

SDL_Texture* SdlImageTextures::find(const std::string& name, std::uint64_t frame) {
    if (SdlTexturePtr* found = textures_.find(name, frame)) return found->get();
    SdlTexturePtr texture;
    const std::filesystem::path file = resolve(name);
    if (file.empty()) {
        Log::warning("image \"", name, "\" not found");
    } else {
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(IMG_Load(file.c_str()), SDL_FreeSurface);
        if (surface) {
            texture = factory_.fromSurface(surface.get());
        } else {
            Log::warning("cannot read the image ", file.string(), ": ", IMG_GetError());
        }
    }
    return textures_.insert(name, std::move(texture), frame).get();
}

}  // namespace beatfall
