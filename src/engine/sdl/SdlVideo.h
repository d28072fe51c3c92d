#pragma once

#include <SDL.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace beatfall {

class SdlVideoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SdlVideoOptions {
    std::string title = "Beatfall";
    int width = 540;  // window size in screen points; the renderer may have more pixels (high DPI)
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    // Render drivers to try, best first; a driver that does not start is skipped.
    std::vector<std::string> renderDrivers{"opengles2", "opengl", "software"};
    // Renders without a display: SDL's offscreen video driver, for screenshots and tests.
    bool offscreen = false;
    // Without a display, draw in software: the same pixels on every machine, and no GPU driver loaded for a
    // picture nobody sees. SDL_RENDER_DRIVER in the environment still picks another.
    bool softwareWithoutDisplay = true;
    // Opens covering the whole display (the desktop's own fullscreen: no mode change).
    bool fullscreen = false;
    // The player asked for this size (--window): it opens as asked when it fits the display's usable area. The
    // default size keeps a margin round it.
    bool sizeAsked = false;
};

// A window size that fits a display's usable area: the requested size when it fits, otherwise the largest of its
// shape that does (in whole points, at least 1).
struct WindowSize {
    int width;
    int height;
    bool operator==(const WindowSize&) const = default;
};
WindowSize fitWindowToDisplay(WindowSize requested, WindowSize usable);
// The first window's size on a display with that usable area: a size asked for fits the whole area, the default
// one nine tenths of it.
WindowSize firstWindowSize(WindowSize requested, WindowSize usable, bool sizeAsked);

// The window and its SDL renderer. Starts SDL's video for its lifetime. A machine without a display throws
// SdlVideoError saying so; SDL's offscreen and dummy drivers count as no display unless asked for.
class SdlVideo {
public:
    explicit SdlVideo(const SdlVideoOptions& options);
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    const std::string& rendererName() const { return rendererName_; }
    const std::string& videoDriver() const { return videoDriver_; }
    bool vsync() const { return vsync_; }

    // The drawing surface in pixels (larger than the window's points on a high-DPI screen).
    void outputSize(int& width, int& height) const;
    // Renderer pixels per window point on each axis, for mouse positions.
    void pointScale(float& x, float& y) const;
    void toggleFullscreen();
    void setFullscreen(bool fullscreen);
    bool fullscreen() const;

    static bool hasVideoDriver(const std::string& name);

private:
    void startVideo(const SdlVideoOptions& options);
    void createRenderer(const SdlVideoOptions& options);
    void release();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string rendererName_;
    std::string videoDriver_;
    bool vsync_ = false;
    bool videoStarted_ = false;
    bool offscreenHints_ = false;
    bool framebufferHint_ = false;  // set for the software renderer
};

}  // namespace beatfall
