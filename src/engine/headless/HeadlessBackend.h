#pragma once

#include <cstdint>
#include <functional>

#include "engine/Input.h"
#include "engine/Vec2.h"

namespace beatfall {

class Engine;

// The deterministic backend: fixed frame steps as fast as the CPU allows, touches and the back key scripted
// by the caller, and a null sound device whose sources advance by frame time × pitch. No window. Background
// audio loads are waited for at every frame boundary, so a run gives the same frames whatever the machine.
//
// Its input clock is simulated time: each frame begins at the sum of the real seconds of the frames so far, which
// is also how far the sound has moved. A scripted touch may say at which instant of that clock it happened (between
// the last frame's instant and the next one's); without one it happened at the next frame's instant.
class HeadlessBackend {
public:
    static constexpr double kDefaultStep = 1.0 / 60.0;

    explicit HeadlessBackend(Engine& engine, double stepSeconds = kDefaultStep);

    // One whole frame: input, update, sound, end of frame.
    void step();
    // One frame that took `realSeconds` (a stall, or a frame rate other than the backend's): the sound and the input
    // clock move on by all of it, the game's frame time by at most Time::kMaxFrameSeconds, as on a window.
    void step(double realSeconds);
    void runFor(double seconds);
    // Steps until the condition holds (checked before each frame) or the time runs out; true if it held.
    bool runUntil(const std::function<bool()>& condition, double maxSeconds);

    // Scripted input, applied at the start of the next frame. Positions are screen pixels.
    void touchDown(int id, Vec2 screen, double at = Input::kUnstamped);
    void touchMove(int id, Vec2 screen);
    void touchUp(int id, Vec2 screen, double at = Input::kUnstamped);
    void pressBack();

    double stepSeconds() const { return step_; }
    // The input clock at the last frame's start.
    double instant() const { return instant_; }
    std::uint64_t framesSimulated() const { return frames_; }
    Engine& engine() { return engine_; }

private:
    void frame(double realSeconds, double frameSeconds);

    Engine& engine_;
    double step_;
    double instant_ = 0;
    std::uint64_t frames_ = 0;
};

}  // namespace beatfall
