#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace beatfall {

class CameraScript;
class InGameTotalScoreScript;
class Node;

// The floating "+N" that a hit leaves behind: it shows the points of the hit (with the bonus of the difficulty
// and the step), adds them to the running score, floats away and removes itself.
class ScoreCircleScript : public Component {
public:
    static constexpr double kLifetimeSeconds = 1.3;
    static constexpr const char* kFloatClip = "float";

    // Shows and counts the points of a hit worth mscore.
    void setScore(std::int32_t mscore);
    // The points a hit worth mscore gives on the difficulty and step in force.
    static std::int32_t pointsFor(std::int32_t mscore, std::int32_t dificaulty, std::int32_t step);

    // Bound by CircleFactory; copies keep the template's references.
    Node* addedScoreText = nullptr;
    CameraScript* cameraScript = nullptr;
    InGameTotalScoreScript* inGameTotalScoreScript = nullptr;
    Node* plusText = nullptr;        // plus sign placed for a one-digit number
    Node* plusTextForTen = nullptr;  // plus sign placed for a longer number

private:
    Sequence removeAfterLifetime();
};

}  // namespace beatfall
