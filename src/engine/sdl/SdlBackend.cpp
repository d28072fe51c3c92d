#include "engine/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlScreenshot.h"
#include "engine/sdl/SdlVideo.h"

namespace beatfall {
namespace {

constexpr double kTargetFrameSeconds = 1.0 / 60.0;

}  // namespace

SdlBackend::SdlBackend(Engine& engine, SdlBackendOptions options)
    : engine_(engine), options_(std::move(options)), input_(engine.input(), keys_), audio_(engine.mixer()) {
    engine_.platform().setHasKeyboard(true);
}

SdlBackend::~SdlBackend() {
    // Sound stops before the window goes, and both before the engine's mixer.
    audio_.close();
    // The renderer was built on the window's SDL renderer, so it goes first.
    renderer_.reset();
    video_.reset();
}

bool SdlBackend::open() {
    SdlVideoOptions video;
    video.title = options_.title;
    video.width = options_.width;
    video.height = options_.height;
    video.sizeAsked = options_.sizeAsked;
    video.resizable = options_.resizable;
    video.renderDrivers = options_.renderDrivers;
    // A screenshot shows the window's own size.
    video.fullscreen = engine_.platform().fullscreen() && !options_.screenshotFile;
    // A screenshot run must not wait for the screen's refresh.
    video.vsync = options_.vsync && !options_.screenshotFile;
    try {
        try {
            video_ = std::make_unique<SdlVideo>(video);
        } catch (const SdlVideoError&) {
            if (!options_.screenshotFile) throw;
            video.offscreen = true;
            video_ = std::make_unique<SdlVideo>(video);
        }
        renderer_ = std::make_unique<SdlRenderer>(video_->renderer(), engine_.resources());
    } catch (const SdlVideoError& error) {
        std::fprintf(stderr, "beatfall: %s; run with --headless to play without a window\n", error.what());
        return false;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "beatfall: cannot start drawing: %s\n", error.what());
        return false;
    }
    if (!options_.screenshotFile) audio_.open();
    resize(true);
    // A screenshot run keeps the frame's instants, which move by its fixed steps.
    if (!options_.screenshotFile) engine_.input().setClock(counterSeconds);
    return true;
}

int SdlBackend::run() {
    if (!open()) return 1;
    lastCounter_ = SDL_GetPerformanceCounter();
    int result = 0;
    while (true) {
        if (!pollEvents()) break;
        const bool updated = updateEngine(frameSeconds());
        renderer_->draw(engine_);
        ++frames_;
        if (screenshotDue()) {
            result = finishScreenshot();
            break;
        }
        SDL_RenderPresent(video_->renderer());
        if (updated) engine_.endFrame();
        if (engine_.platform().quitRequested()) break;
        waitForFrameEnd();
    }
    audio_.close();
    renderer_.reset();
    video_.reset();
    return result;
}

// One frame of the display's length, or, when the game asks for a fixed frame step, as many frames of that step as
// the display's time has room for (none in a short display frame, a few after a stall); the last frame's end waits
// for the drawing. False when no frame ran.
bool SdlBackend::updateEngine(double seconds) {
    const double step = engine_.platform().fixedFrameStep();
    if (!(step > 0)) {
        fixedStepTime_ = 0;
        runEngineFrame(seconds);
        return true;
    }
    fixedStepTime_ += seconds;
    auto count = static_cast<int>(std::floor(fixedStepTime_ / step + 1e-6));
    fixedStepTime_ -= count * step;
    // A stall is not caught up in a burst of frames: the watched play goes on from where it stood.
    if (count > kMostFixedFramesAtOnce) {
        count = kMostFixedFramesAtOnce;
        fixedStepTime_ = 0;
    }
    for (int frame = 0; frame < count; ++frame) {
        if (frame > 0) engine_.endFrame();
        runEngineFrame(step);
    }
    return count > 0;
}

void SdlBackend::runEngineFrame(double seconds) {
    // Without a device the mixer is moved like the headless null device, before the frame reads its clock.
    audio_.update(seconds);
    engine_.beginFrame(seconds, frameInstant_);
    engine_.update();
}

void SdlBackend::syncKeyPoints(bool force) {
    const KeyPointBindings& keyPoints = engine_.keyPoints();
    // A resize moves the points on screen without changing the revision, so that caller forces the
    // update.
    if (!force && keyPoints.revision() == keyPointsRevision_) return;
    keyPointsRevision_ = keyPoints.revision();
    std::vector<Vec2> screen;
    screen.reserve(keyPoints.bindings().size());
    for (const KeyPointBinding& binding : keyPoints.bindings()) {
        // The positions keep the order of the bindings: the entry at one index in both lists
        // describes the same key.
        screen.push_back(engine_.camera().worldToScreen(binding.worldPosition));
    }
    keys_.setBindings(keyPoints.bindings(), screen, engine_.input());
}

double SdlBackend::counterSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool SdlBackend::pollEvents() {
    resizeIfDue();
    syncKeyPoints(false);
    if (!options_.screenshotFile) video_->setFullscreen(engine_.platform().fullscreen());
    SDL_Event event;
    const double counterAtPoll = options_.screenshotFile ? frameInstant_ : counterSeconds();
    const std::uint32_t ticksAtPoll = SDL_GetTicks();
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_DROPFILE) {
            // The game imports what was dropped (a song, a chart, a folder of them) at its next frame.
            if (event.drop.file != nullptr) engine_.platform().dropFile(event.drop.file);
            SDL_free(event.drop.file);
            continue;
        }
        const double at = options_.screenshotFile
                              ? counterAtPoll
                              : SdlInput::eventInstant(event.common.timestamp, ticksAtPoll, counterAtPoll);
        switch (input_.handle(event, at)) {
            case SdlInput::Request::Quit: return false;
            case SdlInput::Request::ToggleFullscreen:
                engine_.platform().setFullscreen(!engine_.platform().fullscreen());
                break;
            case SdlInput::Request::Resized:
                resize(false);
                syncKeyPoints(true);
                break;
            case SdlInput::Request::None: break;
        }
    }
    return true;
}

void SdlBackend::resize(bool firstWindow) {
    int width = 0;
    int height = 0;
    video_->outputSize(width, height);
    float scaleX = 1;
    float scaleY = 1;
    video_->pointScale(scaleX, scaleY);
    // The first window gives the field its shape; later sizes fit that field in, centred.
    if (firstWindow) {
        engine_.setScreenSize(width, height);
    } else {
        engine_.fitWindow(width, height);
    }
    input_.setScreen({scaleX, scaleY}, {static_cast<float>(width), static_cast<float>(height)});
}

double SdlBackend::frameSeconds() {
    if (options_.screenshotFile) {
        // The instant starts at 0, so the first frame is at 1/60 s and the sixtieth at about 1 s.
        frameInstant_ += kScreenshotStep;
        return kScreenshotStep;
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    frameInstant_ = static_cast<double>(now) / static_cast<double>(SDL_GetPerformanceFrequency());
    const double measured =
        static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    // The first frame has no earlier frame to measure from, so it takes the nominal 1/60 s, as
    // does a reading that did not advance.
    if (frames_ == 0 || !(measured > 0)) return kTargetFrameSeconds;
    // After a long stall the game moves on by the maximum step rather than leaping by the whole
    // gap.
    return std::min(measured, kMaxFrameSeconds);
}

void SdlBackend::waitForFrameEnd() {
    // Without vsync, a frame limit keeps the game from spinning a core at thousands of frames a second.
    if (video_->vsync() || options_.screenshotFile) return;
    // lastCounter_ was set when this frame was timed, so the time spent includes update, drawing
    // and presenting. After 4 ms, about 12.67 ms remain and the cast cuts the delay to 12 ms.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < kTargetFrameSeconds) SDL_Delay(static_cast<Uint32>((kTargetFrameSeconds - spent) * 1000));
}

void SdlBackend::resizeIfDue() {
    if (resized_ || !options_.screenshotFile || !options_.resizeAt) return;
    // frames_ counts finished frames: for 0.49 s, 29 frames (0.483 s) are too few and 30 (0.5 s)
    // are enough.
    if (static_cast<double>(frames_) * kScreenshotStep < options_.resizeAt->at) return;
    resized_ = true;
    SDL_SetWindowSize(video_->window(), options_.resizeAt->width, options_.resizeAt->height);
}

bool SdlBackend::screenshotDue() const {
    if (!options_.screenshotFile) return false;
    // The time is rounded to whole frames, at least one: 1.0 s gives 60, and zero or a negative
    // time gives 1.
    const auto due = std::max<std::uint64_t>(
        1, static_cast<std::uint64_t>(std::llround(std::max(0.0, options_.screenshotAt) / kScreenshotStep)));
    return frames_ >= due;
}

int SdlBackend::finishScreenshot() {
    try {
        SdlScreenshot::savePng(video_->renderer(), *options_.screenshotFile);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "beatfall: %s\n", error.what());
        return 1;
    }
    // run() leaves its loop after a screenshot without reaching its own endFrame(), so the frame
    // is closed here.
    engine_.endFrame();
    return 0;
}

}  // namespace beatfall
