#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlKeyboardFingers.h"

namespace beatfall {

class Engine;
class SdlRenderer;
class SdlVideo;

struct SdlBackendOptions {
    std::string title = "Beatfall";
    int width = 540;  // portrait, 9:16
    int height = 960;
    bool sizeAsked = false;  // the size came from the player (--window), not the default
    bool resizable = true;
    bool vsync = true;
    // Writes what the window shows after `screenshotAt` seconds of frames to this PNG, then stops.
    std::optional<std::filesystem::path> screenshotFile;
    double screenshotAt = 1.0;
    // A screenshot run may have its window resized once, after `at` seconds, as a player dragging its edge does:
    // SDL resizes it, and the backend follows the events that come of it.
    struct Resize {
        double at = 0;
        int width = 0;
        int height = 0;
    };
    std::optional<Resize> resizeAt;
    std::vector<std::string> renderDrivers{"opengles2", "opengl", "software"};
};

// The desktop (and later Android) backend: a window, its renderer, the sound device and real input, driving
// the engine's frame with real time. A screenshot run is deterministic instead: fixed 1/60 s steps, silent
// sound, and no display needed (SDL's offscreen driver is used when there is no display).
class SdlBackend {
public:
    static constexpr double kMaxFrameSeconds = Time::kMaxFrameSeconds;
    static constexpr double kScreenshotStep = 1.0 / 60.0;

    SdlBackend(Engine& engine, SdlBackendOptions options);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Runs frames until the window closes or the game quits: 0, or non-zero (after one line on standard error)
    // when there is no display or the screenshot cannot be written.
    int run();

    // The keys the current screen binds to points, as found on the keyboard.
    const SdlKeyboardFingers& keyboardFingers() const { return keys_; }
    std::uint64_t framesRun() const { return frames_; }
    // What drew the frames; null before run() has opened the window and after it returns.
    const SdlRenderer* renderer() const { return renderer_.get(); }

private:
    bool open();
    bool pollEvents();
    // Hands the screen's key bindings to the keyboard when they change or the window is resized.
    void syncKeyPoints(bool force);
    void resize(bool firstWindow);
    double frameSeconds();
    bool updateEngine(double seconds);
    void runEngineFrame(double seconds);
    static constexpr int kMostFixedFramesAtOnce = 6;
    // The high-resolution counter in seconds: the input clock of this backend.
    static double counterSeconds();
    void waitForFrameEnd();
    bool screenshotDue() const;
    void resizeIfDue();
    int finishScreenshot();

    Engine& engine_;
    SdlBackendOptions options_;
    SdlKeyboardFingers keys_;
    SdlInput input_;
    SdlAudioDevice audio_;
    std::unique_ptr<SdlVideo> video_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::uint64_t frames_ = 0;
    bool resized_ = false;
    std::uint64_t keyPointsRevision_ = 0;
    std::uint64_t lastCounter_ = 0;
    // The input clock at this frame's start.
    double frameInstant_ = 0;
    // Display time not yet run as frames of the game's fixed step.
    double fixedStepTime_ = 0;
};

}  // namespace beatfall
