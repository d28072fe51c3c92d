#include "engine/headless/HeadlessBackend.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioLoad.h"
#include "engine/audio/Mixer.h"
#include "engine/runtime/Engine.h"

namespace beatfall {
namespace {

// A count of frames from a length of time the caller worked out: negative or not a number is none at all, never a
// count that wraps round to billions.
std::uint64_t frameCount(double frames) {
    constexpr auto kMostFrames = std::numeric_limits<std::uint64_t>::max();
    if (!(frames > 0)) return 0;
    if (frames >= static_cast<double>(kMostFrames)) return kMostFrames;
    return static_cast<std::uint64_t>(frames);
}

}  // namespace

HeadlessBackend::HeadlessBackend(Engine& engine, double stepSeconds)
    : engine_(engine), step_(stepSeconds > 0 ? stepSeconds : kDefaultStep) {}

void HeadlessBackend::step() { frame(step_, step_); }

void HeadlessBackend::step(double realSeconds) {
    const double seconds = std::isfinite(realSeconds) && realSeconds > 0 ? realSeconds : 0.0;
    frame(seconds, std::min(seconds, Time::kMaxFrameSeconds));
}

void HeadlessBackend::frame(double realSeconds, double frameSeconds) {
    // Background decodes run on the wall clock; waiting for them here puts their end at a fixed frame.
    AudioLoad::waitForAll();
    // Sound first, as a real device keeps playing between frames: the frame reads the clock after it moved.
    engine_.mixer().advance(realSeconds);
    instant_ += realSeconds;
    engine_.beginFrame(frameSeconds, instant_);
    engine_.update();
    engine_.endFrame();
    ++frames_;
}

void HeadlessBackend::runFor(double seconds) {
    // Rounded so that runFor(1.0) at 60 steps a second is exactly 60 frames.
    const std::uint64_t count = frameCount(std::round(seconds / step_));
    for (std::uint64_t i = 0; i < count; ++i) step();
}

bool HeadlessBackend::runUntil(const std::function<bool()>& condition, double maxSeconds) {
    const std::uint64_t limit = frameCount(std::ceil(maxSeconds / step_));
    for (std::uint64_t i = 0; i < limit; ++i) {
        if (condition()) return true;
        step();
    }
    return condition();
}

void HeadlessBackend::touchDown(int id, Vec2 screen, double at) { engine_.input().fingerDown(id, screen, at); }
void HeadlessBackend::touchMove(int id, Vec2 screen) { engine_.input().fingerMove(id, screen); }
void HeadlessBackend::touchUp(int id, Vec2 screen, double at) { engine_.input().fingerUp(id, screen, at); }
void HeadlessBackend::pressBack() { engine_.input().pressBack(); }

}  // namespace beatfall
