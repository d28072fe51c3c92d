#pragma once

#include <functional>

namespace beatfall {

class Engine;
class Node;
class Scene;
class SettingsPanelScript;

// The settings and the calibration of the audio offset: their own screen "settings" from the menu (back goes to
// the menu), and the same panels over the paused play (back goes to the pause dialog).
class SettingsScreenLayout {
public:
    static constexpr const char* kScreenName = "settings";
    static void registerWith(Engine& engine);
    static void build(Scene& scene);

    // Both panels under a canvas parent, the settings shown when opened; `onClose` runs when the player leaves.
    // Over another screen the panels come with a shade that takes the touches below.
    static SettingsPanelScript& buildPanels(Node& canvasParent, bool overAnotherScreen, std::function<void()> onClose);
};

}  // namespace beatfall
