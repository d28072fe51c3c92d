#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "game/LaneKeys.h"

namespace beatfall {

class CalibrationPanelScript;
class Node;
class PlayerSettings;

// The player's settings panel, on its own screen from the menu or over the paused play. Every change is stored
// and applied at once (EnginePlayerSettings::changed); a change the store cannot take shows "تنظیمات ذخیره نشد"
// and the panel shows what is stored. A lane key is rebound by pressing its button and then the new key (Escape
// gives up). The back key closes the calibration, gives up a rebinding, or leaves the panel, in that order.
class SettingsPanelScript : public Component {
public:
    enum class Toggle { KeyLabels, Fullscreen, TimingBar, LaneShapes };
    static constexpr int kOffsetStepMs = 5;
    static constexpr int kVolumeStep = 10;

    void open();
    void close();
    bool isOpen() const;

    void changeOffset(int deltaMs);
    void changeMusicVolume(int delta);
    void changeEffectsVolume(int delta);
    void flip(Toggle toggle);
    // Waits for the next lane key pressed to put on the lane (0 = leftmost) of a lane count.
    void startRebinding(int lanes, int laneFromLeft);
    bool isRebinding() const { return rebindLanes_ != 0; }
    void openCalibration();
    // Shows what is stored.
    void refresh();

    std::function<void()> onClose;
    Node* panel = nullptr;
    CalibrationPanelScript* calibration = nullptr;
    Node* offsetValue = nullptr;
    Node* musicValue = nullptr;
    Node* effectsValue = nullptr;
    Node* keyHint = nullptr;
    // The key buttons of each lane count, left to right.
    std::array<std::vector<Node*>, LaneKeys::kMaxLanes + 1> keyButtons{};
    std::array<Node*, 4> toggles{};  // by Toggle

    void update() override;

private:
    void change(const std::function<void(PlayerSettings&)>& write);
    void stopRebinding();
    void showToggle(Toggle toggle, bool on);

    int rebindLanes_ = 0;
    int rebindLane_ = 0;
};

}  // namespace beatfall
