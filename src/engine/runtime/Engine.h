#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/ButtonDispatcher.h"
#include "engine/Color.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/KeyPointBindings.h"
#include "engine/MainThreadQueue.h"
#include "engine/NoSpaceNotice.h"
#include "engine/Paths.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/ScreenManager.h"
#include "engine/Settings.h"
#include "engine/ShapeOutlines.h"
#include "engine/Time.h"

namespace beatfall {

class Mixer;
class PreferenceStore;
class WebClient;

struct EngineOptions {
    Paths paths;
    Settings settings;
    std::uint64_t seed = 1;
    int screenWidth = 540;
    int screenHeight = 960;
};

// The platform the game runs on, as one context: clock, input, camera, canvas, screens, sound, web,
// preferences, resources and settings. A backend drives its frame: beginFrame, update, (render), endFrame.
// Tests make one with a fresh data folder and drive it on the headless backend.
class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    Input& input() { return input_; }
    Camera& camera() { return camera_; }
    Canvas& canvas() { return canvas_; }
    const Camera& camera() const { return camera_; }
    const Canvas& canvas() const { return canvas_; }
    Random& random() { return random_; }
    const Settings& settings() const { return settings_; }
    Settings& settings() { return settings_; }
    const Paths& paths() const { return paths_; }
    const Resources& resources() const { return resources_; }
    ScreenManager& screens() { return screens_; }
    const ScreenManager& screens() const { return screens_; }
    Platform& platform() { return platform_; }
    const Platform& platform() const { return platform_; }
    // Keys a screen offers in place of touches.
    KeyPointBindings& keyPoints() { return keyPoints_; }
    const KeyPointBindings& keyPoints() const { return keyPoints_; }
    // The vector shapes sprites draw by name.
    ShapeOutlines& outlines() { return outlines_; }
    const ShapeOutlines& outlines() const { return outlines_; }
    // Work from other threads, run at the start of the next update.
    MainThreadQueue& mainThread() { return mainThread_; }
    Mixer& mixer() { return *mixer_; }
    WebClient& web() { return *web_; }
    // Told when a write of the player's data fails for want of space; shown to the player once a run.
    NoSpaceNotice& noSpaceNotice() { return noSpaceNotice_; }
    // Opened on first use in the data folder.
    PreferenceStore& preferences();

    // The field, the part of the window the game lays itself out in, keeps a phone's shape: at most 9:16 wide,
    // at least 9:22. setScreenSize gives the screen (or first window) the game starts on: the field takes its
    // shape, within those limits, and fills it. fitWindow follows a window that changed size: the field keeps
    // its shape (what the screen built stays right) and is scaled to fit, centred.
    static constexpr float kWidestField = 9.0F / 16.0F;
    static constexpr float kNarrowestField = 9.0F / 22.0F;
    void setScreenSize(int widthPixels, int heightPixels);
    void fitWindow(int widthPixels, int heightPixels);
    Vec2 windowSize() const { return window_; }
    // What the window shows where no screen draws (beside a field of another shape): the game's night.
    void setBackdrop(Color color) { backdrop_ = color; }
    Color backdrop() const { return backdrop_; }
    // The button the keyboard's focus ring is on this frame, for the renderer to mark; null when none shows.
    const Node* focusedButton() const { return keyboardButtons_ != nullptr ? keyboardButtons_->focusedButton() : nullptr; }

    // One frame, in order: the clock and this frame's touches; work posted to the main thread, web transfers,
    // screen loads, button clicks, component updates and due sequences (the current screen sees no input while an
    // overlay blocks it); after rendering, end-of-frame sequences, destroyed objects and the
    // clips the mixer no longer plays.
    void beginFrame(double realDeltaSeconds);
    // The same, with the instant of the input clock at which the frame begins (see Input).
    void beginFrame(double realDeltaSeconds, double instant);
    void update();
    void endFrame();

private:
    Paths paths_;
    Settings settings_;
    Resources resources_;
    Random random_;
    Time time_;
    Input input_;
    Camera camera_;
    Canvas canvas_;
    Platform platform_;
    KeyPointBindings keyPoints_;
    ShapeOutlines outlines_;
    NoSpaceNotice noSpaceNotice_;
    MainThreadQueue mainThread_;
    Vec2 window_{540, 960};
    Color backdrop_ = Color::rgb255(10, 9, 24);
    float fieldAspect_ = kWidestField;
    ButtonDispatcher screenButtons_;
    ButtonDispatcher persistentButtons_;
    const ButtonDispatcher* keyboardButtons_ = nullptr;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<WebClient> web_;
    std::unique_ptr<PreferenceStore> preferences_;
    ScreenManager screens_;
    // Which activation the screen buttons last saw: a new scene can sit at the address of the one it replaced.
    std::uint64_t lastScreenActivation_ = 0;
};

}  // namespace beatfall
