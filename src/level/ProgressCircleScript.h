#pragma once

#include <string>

#include "engine/Component.h"

namespace beatfall {

class Animator;
class CircleScript;
class Node;

// The progress label (20, 40, 60, 80) that rides on a circle carrying a progress mark.
class ProgressCircleScript : public Component {
public:
    static constexpr double kFadeOutSeconds = 1.0;
    static constexpr const char* kFadeOutTrigger = "fadeOut";

    ~ProgressCircleScript() override;

    void setPercent(const std::string& text);
    // Fades the label out and removes it.
    void fadeoutAndDetroy();

    // Bound by CircleFactory.
    Animator* animator = nullptr;
    Node* text = nullptr;
    // The circle it rides on; it is told when this label dies first.
    CircleScript* holder = nullptr;

private:
    Sequence destroyAfterFade();
};

}  // namespace beatfall
