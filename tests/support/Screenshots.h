#pragma once

// Screenshots read back from disk as a player's would be, and the game program that takes them. Header-only, so
// only the test binaries that look at pictures link SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/sdl/SdlBackend.h"

namespace beatfall::testing {

struct Rgb {
    int r;
    int g;
    int b;
};

// A PNG read back from disk.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(file.c_str()), &SDL_FreeSurface);
        if (loaded) surface_.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgb at(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    }

private:
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface_{nullptr, &SDL_FreeSurface};
};

// The offscreen video driver for one test, and what was set before it afterwards.
class OffscreenVideo {
public:
    OffscreenVideo() {
        if (const char* before = std::getenv("SDL_VIDEODRIVER")) saved_ = before;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    ~OffscreenVideo() {
        if (saved_.empty()) {
            ::unsetenv("SDL_VIDEODRIVER");
        } else {
            ::setenv("SDL_VIDEODRIVER", saved_.c_str(), 1);
        }
    }
    OffscreenVideo(const OffscreenVideo&) = delete;
    OffscreenVideo& operator=(const OffscreenVideo&) = delete;

private:
    std::string saved_;
};

inline bool near(Rgb seen, Rgb wanted, int tolerance) {
    return std::abs(seen.r - wanted.r) <= tolerance && std::abs(seen.g - wanted.g) <= tolerance &&
           std::abs(seen.b - wanted.b) <= tolerance;
}

// Copies a screenshot where BEATFALL_SCREENSHOT_DIR points, for a person to look at.
inline void keepForViewing(const std::filesystem::path& shot) {
    const char* folder = std::getenv("BEATFALL_SCREENSHOT_DIR");
    if (folder == nullptr || *folder == '\0') return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::copy_file(shot, std::filesystem::path(folder) / shot.filename(),
                               std::filesystem::copy_options::overwrite_existing, error);
}

// Runs `engine`, its screen loaded, in an offscreen window with the software renderer until `at` seconds, writes
// `file` and keeps it for viewing; `window` brings a size or a resize of its own. False when the run failed.
inline bool shootEngine(Engine& engine, const std::filesystem::path& file, double at, SdlBackendOptions window = {}) {
    window.screenshotFile = file;
    window.screenshotAt = at;
    window.renderDrivers = {"software"};
    OffscreenVideo offscreen;
    SdlBackend backend(engine, window);
    const bool ran = backend.run() == 0;
    keepForViewing(file);
    return ran;
}

// The game program the build made, next to its assets.
inline std::filesystem::path gameProgram() {
    return std::filesystem::path(BEATFALL_ASSETS_DIR).parent_path() / "beatfall";
}

// Runs the game under SDL's offscreen driver with the software renderer; returns its exit status.
inline int runGameOffscreen(const std::string& arguments) {
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software ASAN_OPTIONS=detect_leaks=0 '" +
                                gameProgram().string() + "' " + arguments + " 2>/dev/null";
    return std::system(command.c_str());
}

// The game's own screenshot of a run with these arguments, on a data folder under `folder`, kept for viewing.
inline std::filesystem::path shootGame(const std::filesystem::path& folder, const std::string& name,
                                       const std::string& arguments) {
    const std::filesystem::path shot = folder / (name + ".png");
    const int status = runGameOffscreen(arguments + " --data-dir '" + (folder / "data").string() + "' --screenshot '" +
                                        shot.string() + "'");
    if (status != 0) return {};
    keepForViewing(shot);
    return shot;
}

}  // namespace beatfall::testing
