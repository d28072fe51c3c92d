#pragma once

#include <functional>

namespace beatfall {

class BoosterPanelScript;
class CameraScript;
class Node;

// The booster panel of the play screen, low on the screen under the starter circle, with the shield's button and
// the boosters' effects; bound to the play controller in place of the default booster hand-over.
class BoosterPanelLayout {
public:
    static BoosterPanelScript& build(Node& canvas, CameraScript& camera, std::function<void()> openBoosterTab);
};

}  // namespace beatfall
