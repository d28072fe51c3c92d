#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace beatfall {

class Node;

// The running score of a play, shown on the play field. It starts at 0 with the play screen, only grows, and is
// read directly by the pause and results dialogs.
class InGameTotalScoreScript : public Component {
public:
    void start() override;
    void increaseScore(std::int32_t addedScore);

    std::int32_t scoreNum = 0;
    Node* scoreText = nullptr;  // bound by the layout

    // How the layout bends the label along an arc (a text effect; the value shown does not depend on it).
    float arcRadius = 0.5F;
    float arcWrapAngleDegrees = 360.0F;
    float arcScaleFactor = 200.0F;

private:
    void showScore();
};

}  // namespace beatfall
