#pragma once

#include <string>

#include "engine/Component.h"

namespace beatfall {

class Animator;
class HeldViewOwner;
class Node;

// The progress label (20, 40, 60, 80) that rides on a circle carrying a progress mark.
class ProgressCircleScript : public Component {
public:
    static constexpr double kFadeOutSeconds = 1.0;
    static constexpr const char* kFadeOutTrigger = "fadeOut";

    ~ProgressCircleScript() override;
    void update() override;

    void setPercent(const std::string& text);
    // Fades the label out and removes it.
    void fadeoutAndDetroy();
    // Removes the label at once: parked for reuse when its template has a pool, else destroyed.
    void remove();
    // A parked copy taken again: back to the state of a new one (its views are restored by CircleFactory).
    void renew();

    // Bound by CircleFactory.
    Animator* animator = nullptr;
    Node* text = nullptr;
    Node* pool = nullptr;  // where finished copies wait to be reused; null: they are destroyed
    // The circle it rides on; it is told when this label goes first.
    HeldViewOwner* holder = nullptr;

private:
    // Game time at which the faded label goes; a plain timer rather than a sequence. Negative: not set.
    double removeAt_ = -1;
};

}  // namespace beatfall
