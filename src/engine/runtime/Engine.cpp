/*
 * Ties the subsystems into one frame loop. beginFrame advances the clock and hands input its
 * instant; update drains posted work and web transfers, lets the screen manager switch screens,
 * then sends touches and keys to buttons before scenes run; endFrame runs the late sequences and
 * frees what was destroyed. The current scene and the persistent one go through the same stages,
 * but input is withheld from the current one while an overlay blocks it.
 */
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Log.h"
#include "engine/audio/Mixer.h"
#include "engine/net/WebClient.h"
#include "engine/storage/PreferenceStore.h"

namespace beatfall {

// The notice is declared before the web client and the preference store, so it outlives both and
// the pointers they are given stay valid.
Engine::Engine(EngineOptions options)
    : paths_(std::move(options.paths)),
      settings_(std::move(options.settings)),
      resources_(paths_.assetsDir),
      random_(options.seed),
      mixer_(std::make_unique<Mixer>()),
      web_(std::make_unique<WebClient>()),
      screens_(this, time_) {
    std::error_code error;
    // The error_code overload reports failure without throwing, so the engine still starts when
    // the folder cannot be made.
    std::filesystem::create_directories(paths_.dataDir, error);
    if (error) Log::error("cannot create the data folder ", paths_.dataDir.string(), ": ", error.message());
    mixer_->applySettings(settings_);
    web_->reportNoSpaceTo(&noSpaceNotice_);
    setScreenSize(options.screenWidth, options.screenHeight);
}

// Defined here, where Mixer, WebClient and PreferenceStore are complete; the header only
// forward-declares them, and unique_ptr needs the full type to delete.
Engine::~Engine() = default;

PreferenceStore& Engine::preferences() {
    if (!preferences_) {
        preferences_ = std::make_unique<PreferenceStore>(paths_.dataDir);
        preferences_->reportNoSpaceTo(&noSpaceNotice_);
    }
    return *preferences_;
}

// A 1920x1080 screen has a ratio of 1.78, which clamps to 0.5625. Sizes below 1 are raised to 1,
// so the division is defined.
void Engine::setScreenSize(int widthPixels, int heightPixels) {
    const float width = static_cast<float>(std::max(widthPixels, 1));
    const float height = static_cast<float>(std::max(heightPixels, 1));
    fieldAspect_ = std::clamp(width / height, kNarrowestField, kWidestField);
    fitWindow(widthPixels, heightPixels);
}

void Engine::fitWindow(int widthPixels, int heightPixels) {
    window_ = {static_cast<float>(std::max(widthPixels, 1)), static_cast<float>(std::max(heightPixels, 1))};
    // The largest field of its shape inside the window, in whole pixels.
    float fieldHeight = std::min(window_.y, window_.x / fieldAspect_);
    // With a 1920x1080 window and aspect 0.5625, the height is 1080 and the width 607.5, rounded
    // to 608; the origin is then (656, 0).
    const int fieldWidth = std::max(1, static_cast<int>(std::lround(std::min(window_.x, fieldHeight * fieldAspect_))));
    const int fieldPixelsHigh = std::max(1, static_cast<int>(std::lround(fieldHeight)));
    const Vec2 origin{std::floor((window_.x - static_cast<float>(fieldWidth)) / 2),
                      std::floor((window_.y - static_cast<float>(fieldPixelsHigh)) / 2)};
    camera_.setScreenSize(fieldWidth, fieldPixelsHigh);
    camera_.setOrigin(origin);
    canvas_.setScreenSize(fieldWidth, fieldPixelsHigh);
    canvas_.setOrigin(origin);
    canvas_.setWindowSize(window_);
}

void Engine::beginFrame(double realDeltaSeconds) {
    time_.beginFrame(realDeltaSeconds);
    // Input takes the real time the clock has just advanced to, so the clock must go first.
    input_.beginFrame(time_.realTime());
}

void Engine::beginFrame(double realDeltaSeconds, double instant) {
    time_.beginFrame(realDeltaSeconds);
    input_.beginFrame(instant);
}

void Engine::update() {
    mainThread_.runPending();
    web_->poll();
    screens_.update();
    // Read after the screen manager's update, which may have changed the current screen.
    Scene* current = screens_.current();
    const bool blocked = input_.screenBlocked();
    if (screens_.activations() != lastScreenActivation_ || blocked) {
        // Touches held on the old screen's buttons (or under an overlay that came up) must not click them later.
        screenButtons_.reset();
        lastScreenActivation_ = screens_.activations();
    }
    if (current != nullptr && !blocked) screenButtons_.dispatch(input_, canvas_, *current);
    persistentButtons_.dispatch(input_, canvas_, screens_.persistent());
    // The keyboard steers the screen, or the overlay that blocks it.
    keyboardButtons_ = nullptr;
    if (blocked) {
        keyboardButtons_ = &persistentButtons_;
        persistentButtons_.dispatchKeys(input_, canvas_, screens_.persistent());
    } else if (current != nullptr) {
        keyboardButtons_ = &screenButtons_;
        screenButtons_.dispatchKeys(input_, canvas_, *current);
    }
    if (current != nullptr) {
        // Withholding spans just the current scene's own calls, so the persistent scene still sees
        // input.
        input_.setWithheld(blocked);
        current->update();
        input_.setWithheld(false);
    }
    screens_.persistent().update();
    if (current != nullptr) {
        input_.setWithheld(blocked);
        current->tickSequences(FramePhase::Update);
        input_.setWithheld(false);
    }
    screens_.persistent().tickSequences(FramePhase::Update);
    if (std::optional<std::string> notice = noSpaceNotice_.takeDue()) platform_.toast(*notice);
    platform_.update(time_.frameTime());
}

void Engine::endFrame() {
    Scene* current = screens_.current();
    if (current != nullptr) {
        // Sequences run before collection, so an object they destroy goes in this same frame.
        current->tickSequences(FramePhase::EndOfFrame);
        current->collectDestroyed();
    }
    screens_.persistent().tickSequences(FramePhase::EndOfFrame);
    screens_.persistent().collectDestroyed();
    // Clips let go of while the device was mixing them are freed here rather than in its callback.
    mixer_->collectRetired();
}

}  // namespace beatfall
