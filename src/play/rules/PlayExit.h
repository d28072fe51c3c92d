#pragma once

namespace beatfall {

// Leaving a play screen: restart for a heart, or go home. Each acts once per screen: the screen is on its way out
// after the first, so a second tap (or a tap on the other button) spends no second heart and loads nothing more.
class PlayExit {
public:
    enum class Restart { Spent, NoHeart, AlreadyLeaving };

    // Spends one heart of the wallet if there is one; without a heart nothing changes and the screen stays.
    Restart restart();
    // True the first time only.
    bool home();
    bool isLeaving() const { return leaving_; }

private:
    bool leaving_ = false;
};

}  // namespace beatfall
