#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace beatfall {

class CameraScript;
class Node;

// The floating "+N" that a hit leaves behind: it has the play session pay the hit (with the bonus of the
// difficulty and the step), shows the points, floats away and removes itself (parked for reuse when its
// template has a pool).
class ScoreCircleScript : public Component {
public:
    static constexpr double kLifetimeSeconds = 1.3;
    static constexpr const char* kFloatClip = "float";

    void update() override;

    // Shows and counts the points of a hit worth mscore.
    void setScore(std::int32_t mscore);
    // A parked copy taken again: back to the state of a new one (its views are restored by CircleFactory).
    void renew();

    // Bound by CircleFactory; copies keep the template's references.
    Node* addedScoreText = nullptr;
    CameraScript* cameraScript = nullptr;
    Node* plusText = nullptr;        // plus sign placed for a one-digit number
    Node* plusTextForTen = nullptr;  // plus sign placed for a longer number
    Node* picture = nullptr;         // the circle behind the number
    Node* pool = nullptr;            // where finished copies wait to be reused; null: they are destroyed

private:
    void remove();

    // Game time at which the copy goes; a plain timer, so that a hit starts no sequence. Negative: not set.
    double removeAt_ = -1;
};

}  // namespace beatfall
