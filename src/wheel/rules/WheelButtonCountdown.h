#pragma once

#include <string>

namespace beatfall {

// The main page's fortune-wheel button: the countdown to the next free spin, or "چرخونه شانس" once it is due.
// checkWheelTimer() reads the wheel's due time (when the page is made, when the game comes back to the foreground,
// right after a spin); frame() lowers the countdown by the frame's duration.
class WheelButtonCountdown {
public:
    static constexpr const char* kReadyText = "چرخونه شانس";

    void checkWheelTimer();
    void frame(double seconds);

    bool canUseWheel() const { return canUseWheel_; }
    std::string text() const;

private:
    float remaining_ = -1;
    bool canUseWheel_ = false;
};

}  // namespace beatfall
