#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace beatfall {

class Node;

// What the player's settings add to the lane pads, kept as the settings say: each pad's key (the keys a
// keyboard plays the lanes with, shown when key labels are on) and each lane's shape on its pad and on the
// circles falling in it (with the lane shapes on). A changed setting shows at once, and a rebound key is
// bound again for the play; the settings are read when the screen starts and when they change, never per frame.
// While a tutorial hint holds its circle on a pad, the marks come over the circles and that pad's key is written
// dark on the circle, so the circle never hides the key the hint asks for.
class PadMarks : public Component {
public:
    static constexpr float kLabelY = -3.9F;  // world units: on the pad, above its dash
    static constexpr float kLabelSize = 0.55F;
    static constexpr float kPadShapeY = -1.75F;
    static constexpr float kPadShapeSize = 0.5F;
    static constexpr float kCircleShapeSize = 0.4F;

    void start() override;
    void update() override;

    // The circles' parent, whose falling circles get their lane's shape.
    Node* circles = nullptr;

    const std::vector<Node*>& keyLabels() const { return labels_; }
    const std::vector<Node*>& padShapes() const { return padShapes_; }

private:
    void readSettings();
    void markCircles();
    void showHintedKey();

    std::vector<Node*> labels_;     // left to right
    std::vector<Node*> padShapes_;  // left to right
    std::vector<float> centres_;
    bool shapes_ = false;
    int ownOrder_ = 0;
    int hintedLane_ = 0;  // counted from the right; 0 while no hint holds a circle
    std::uint64_t revision_ = 0;
};

}  // namespace beatfall
