#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace beatfall {

class CameraScript;
class InGameTotalScoreScript;
class Node;

// The floating "+N" that a hit leaves behind: it shows the points of the hit (with the bonus of the difficulty
// and the step), adds them to the running score, floats away and removes itself (parked for reuse when its
// template has a pool).
class ScoreCircleScript : public Component {
public:
    static constexpr double kLifetimeSeconds = 1.3;
    static constexpr const char* kFloatClip = "float";

    void update() override;

    // Shows and counts the points of a hit worth mscore.
    void setScore(std::int32_t mscore);
    // The points a hit worth mscore gives on the difficulty and step in force.
    static std::int32_t pointsFor(std::int32_t mscore, std::int32_t dificaulty, std::int32_t step);
    // A parked copy taken again: back to the state of a new one (its views are restored by CircleFactory).
    void renew();

    // Bound by CircleFactory; copies keep the template's references.
    Node* addedScoreText = nullptr;
    CameraScript* cameraScript = nullptr;
    InGameTotalScoreScript* inGameTotalScoreScript = nullptr;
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
