#include "engine/headless/HeadlessBackend.h"

#include <cmath>

#include "engine/audio/Mixer.h"
#include "engine/runtime/Engine.h"

namespace beatfall {

HeadlessBackend::HeadlessBackend(Engine& engine, double stepSeconds)
    : engine_(engine), step_(stepSeconds > 0 ? stepSeconds : kDefaultStep) {}

void HeadlessBackend::step() {
    // Sound first, as a real device keeps playing between frames: the frame reads the clock after it moved.
    engine_.mixer().advance(step_);
    engine_.beginFrame(step_);
    engine_.update();
    engine_.endFrame();
    ++frames_;
}

void HeadlessBackend::runFor(double seconds) {
    // Rounded so that runFor(1.0) at 60 steps a second is exactly 60 frames.
    auto count = static_cast<std::uint64_t>(std::llround(seconds / step_));
    for (std::uint64_t i = 0; i < count; ++i) step();
}

bool HeadlessBackend::runUntil(const std::function<bool()>& condition, double maxSeconds) {
    auto limit = static_cast<std::uint64_t>(std::ceil(maxSeconds / step_));
    for (std::uint64_t i = 0; i < limit; ++i) {
        if (condition()) return true;
        step();
    }
    return condition();
}

void HeadlessBackend::touchDown(int id, Vec2 screen) { engine_.input().fingerDown(id, screen); }
void HeadlessBackend::touchMove(int id, Vec2 screen) { engine_.input().fingerMove(id, screen); }
void HeadlessBackend::touchUp(int id, Vec2 screen) { engine_.input().fingerUp(id, screen); }
void HeadlessBackend::pressBack() { engine_.input().pressBack(); }

}  // namespace beatfall
