/*
 * Opens a window with an SDL renderer on it, and takes both down together with SDL's video. The
 * order is fixed: the video driver starts first, because sizing the window needs its display, then
 * comes the window, then a renderer for that window. Whether the driver is headless, and whether
 * it was asked for, decides if startup is refused, if the size is fitted and if drawing is in
 * software. Size and fullscreen queries go to SDL each time, so no copy can go stale.
 */
#include "engine/sdl/SdlVideo.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/Log.h"

namespace beatfall {
namespace {

bool isHeadlessDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// A variable that is set but empty counts as no request.
bool driverRequested() {
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return requested != nullptr && *requested != '\0';
}

// Desktop Linux without an X or Wayland server: there is no window to open, and asking SDL anyway makes the
// Wayland client library print its own complaint before SDL gives up.
bool noDesktopSession() {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0');
#else
    return false;
#endif
}

}  // namespace

// One scale for both axes keeps the shape: 540x960 on a usable 1366x768 gives min(2.53, 0.8) =
// 0.8, so 432x768. The casts round down, which keeps the result inside the area. An empty usable
// area means nothing is known, so the request stands.
WindowSize fitWindowToDisplay(WindowSize requested, WindowSize usable) {
    if (usable.width <= 0 || usable.height <= 0) return requested;
    if (requested.width <= usable.width && requested.height <= usable.height) return requested;
    const double scale = std::min(static_cast<double>(usable.width) / requested.width,
                                  static_cast<double>(usable.height) / requested.height);
    return {std::max(1, static_cast<int>(requested.width * scale)),
            std::max(1, static_cast<int>(requested.height * scale))};
}

WindowSize firstWindowSize(WindowSize requested, WindowSize usable, bool sizeAsked) {
    if (sizeAsked) return fitWindowToDisplay(requested, usable);
    // Multiplying before dividing matters, as 9 / 10 alone is 0 in integers. A usable 1600x800
    // becomes 1440x720, and the default 540x960 then opens at 405x720.
    return fitWindowToDisplay(requested, {usable.width * 9 / 10, usable.height * 9 / 10});
}

SdlVideo::SdlVideo(const SdlVideoOptions& options) {
    startVideo(options);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    WindowSize size{options.width, options.height};
    SDL_Rect usable{};
    // The first window fits the display it opens on (a laptop's screen is shorter than a phone held upright);
    // without a display the requested size is the picture's size.
    if (!isHeadlessDriver(videoDriver_) && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        size = firstWindowSize(size, {usable.w, usable.h}, options.sizeAsked);
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                               size.height, flags);
    if (window_ == nullptr) {
        // The text is copied before release(), whose SDL calls may replace it. The cleanup is
        // explicit because a destructor does not run when its constructor throws.
        std::string reason = SDL_GetError();
        release();
        throw SdlVideoError("cannot open a window: " + reason);
    }
    createRenderer(options);
}

SdlVideo::~SdlVideo() { release(); }

// Looks through the drivers built into SDL, which works before video starts; a match does not
// promise that the driver can start.
bool SdlVideo::hasVideoDriver(const std::string& name) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        if (name == SDL_GetVideoDriver(i)) return true;
    }
    return false;
}

void SdlVideo::startVideo(const SdlVideoOptions& options) {
    bool requested = driverRequested();
    if (options.offscreen) {
        if (!hasVideoDriver("offscreen")) throw SdlVideoError("this SDL build has no offscreen video driver");
        // SDL reads this hint while video starts, so it has to be set before SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        offscreenHints_ = true;
        requested = true;
    } else if (!requested && noDesktopSession()) {
        throw SdlVideoError("no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw SdlVideoError(std::string("no display found: ") + SDL_GetError());
    // Set after the start succeeded, so that release() never quits a subsystem this object did not
    // start.
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    videoDriver_ = driver != nullptr ? driver : "";
    if (isHeadlessDriver(videoDriver_) && !requested) {
        // release() leaves videoDriver_ alone, so the message below can still name the driver.
        release();
        throw SdlVideoError("no display found (SDL could only start its " + videoDriver_ + " driver)");
    }
    if (isHeadlessDriver(videoDriver_)) {
        // With no screen to show it on, the software renderer's frame need not be uploaded to a GPU texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        offscreenHints_ = true;
    }
}

void SdlVideo::createRenderer(const SdlVideoOptions& options) {
    const Uint32 flags = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    std::string failures;
    // Replaces the caller's whole driver list, so no GPU driver is tried by name.
    const bool software = options.softwareWithoutDisplay && isHeadlessDriver(videoDriver_);
    for (const std::string& driver : software ? std::vector<std::string>{"software"} : options.renderDrivers) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
        // SDL_RENDER_DRIVER set in the environment wins over the hint.
        const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (chosen != nullptr && std::string_view(chosen) == "software") {
            // The software renderer's frame goes to the window as it is: left to its default, SDL would start an
            // OpenGL context only to show it, and with it the graphics driver (Mesa and LLVM: some 50 MiB).
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            framebufferHint_ = true;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        if (renderer_ != nullptr) break;
        failures += " " + driver + ": " + SDL_GetError() + ";";
    }
    if (renderer_ == nullptr) {
        release();
        throw SdlVideoError("no renderer could start:" + failures);
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        // The name is read back because the environment, or SDL's own choice for index -1, can
        // give a driver other than the one named in the loop. Vsync is likewise a request, so the
        // flag reports what the renderer has.
        rendererName_ = info.name;
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    if (!failures.empty()) Log::debug("render drivers skipped:", failures);
    Log::debug("video: ", videoDriver_, ", renderer: ", rendererName_);
}

// Serves both the destructor and failed construction, so it accepts any half-built state, and
// clearing the members makes a second call harmless. The renderer goes before the window it draws
// to, and video goes last. Hints outlive the object, so those set here are reset for the next one.
void SdlVideo::release() {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
    if (offscreenHints_) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    offscreenHints_ = false;
    // Kept apart from offscreenHints_ so that a software renderer on a real display leaves the
    // video driver hint untouched.
    if (framebufferHint_) SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    framebufferHint_ = false;
}

void SdlVideo::outputSize(int& width, int& height) const {
    // If the renderer cannot tell, window points stand in for pixels, which is exact at a scale of
    // 1.
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) SDL_GetWindowSize(window_, &width, &height);
}

// A 540x960 window with 1080x1920 pixels gives 2 and 2, so a mouse at (100, 50) is pixel (200,
// 100). A window size of 0 gives 1 instead of a division by zero.
void SdlVideo::pointScale(float& x, float& y) const {
    int windowWidth = 0;
    int windowHeight = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    outputSize(pixelWidth, pixelHeight);
    x = windowWidth > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(windowWidth) : 1;
    y = windowHeight > 0 ? static_cast<float>(pixelHeight) / static_cast<float>(windowHeight) : 1;
}

void SdlVideo::toggleFullscreen() { setFullscreen(!fullscreen()); }

// The desktop flag includes the bit of SDL_WINDOW_FULLSCREEN, so testing for non-zero recognises
// either kind of fullscreen.
bool SdlVideo::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void SdlVideo::setFullscreen(bool fullscreen) {
    if (fullscreen == this->fullscreen()) return;
    // A failed switch is logged and the window carries on as it was; callers learn the outcome
    // from fullscreen().
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning("cannot switch fullscreen: ", SDL_GetError());
    }
}

}  // namespace beatfall
