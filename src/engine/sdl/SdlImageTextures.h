#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/Resources.h"
#include "engine/sdl/SdlTextureCache.h"
#include "engine/sdl/SdlTextureFactory.h"

namespace beatfall {

// Pictures for image sprites (PNG, JPEG), by built-in resource name or absolute path, loaded on first use.
class SdlImageTextures {
public:
    static constexpr std::uint64_t kIdleFrames = 1800;

    SdlImageTextures(SdlTextureFactory& factory, const Resources& resources)
        : factory_(factory), resources_(resources) {}

    // Null when the picture is missing or unreadable; that is logged once while the name stays in use.
    SDL_Texture* find(const std::string& name, std::uint64_t frame);
    void sweep(std::uint64_t frame) { textures_.sweep(frame); }

private:
    std::filesystem::path resolve(const std::string& name) const;

    SdlTextureFactory& factory_;
    const Resources& resources_;
    SdlTextureCache<std::string, SdlTexturePtr, std::hash<std::string>> textures_{kIdleFrames};
};

}  // namespace beatfall
