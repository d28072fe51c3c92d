#pragma once

#include <cstdint>
#include <functional>

#include "engine/Vec2.h"

namespace beatfall {

class Engine;

// The deterministic backend: fixed frame steps as fast as the CPU allows, touches and the back key scripted
// by the caller, and a null sound device whose sources advance by frame time × pitch. No window. Background
// audio loads are waited for at every frame boundary, so a run gives the same frames whatever the machine.
class HeadlessBackend {
public:
    static constexpr double kDefaultStep = 1.0 / 60.0;

    explicit HeadlessBackend(Engine& engine, double stepSeconds = kDefaultStep);

    // One whole frame: input, update, sound, end of frame.
    void step();
    void runFor(double seconds);
    // Steps until the condition holds (checked before each frame) or the time runs out; true if it held.
    bool runUntil(const std::function<bool()>& condition, double maxSeconds);

    // Scripted input, applied at the start of the next frame. Positions are screen pixels.
    void touchDown(int id, Vec2 screen);
    void touchMove(int id, Vec2 screen);
    void touchUp(int id, Vec2 screen);
    void pressBack();

    double stepSeconds() const { return step_; }
    std::uint64_t framesSimulated() const { return frames_; }
    Engine& engine() { return engine_; }

private:
    Engine& engine_;
    double step_;
    std::uint64_t frames_ = 0;
};

}  // namespace beatfall
