#pragma once

#include <string>

#include "engine/Vec2.h"

namespace beatfall {

class ExploringCircleScript;
class Node;
class ProgressCircleScript;
class ScoreCircleScript;

// The views a note circle makes while it plays, laid out here: its hold point, its progress label and the
// floating score, each built once as a template (CircleFactory) and copied (or taken back from the template's
// pool) next to it when a circle needs one.
class CircleParts {
public:
    static ExploringCircleScript& buildHoldPoint(Node& parent, std::string name);
    static ProgressCircleScript& buildProgressLabel(Node& parent, std::string name);
    static ScoreCircleScript& buildFloatingScore(Node& parent, std::string name);

    // Copies of the templates, made while a circle plays, placed next to their template.
    static ExploringCircleScript& copyExploringCircle(const ExploringCircleScript& source);
    static ProgressCircleScript& copyProgressCircle(const ProgressCircleScript& source);
    static ScoreCircleScript& copyScoreCircle(Node& source, Node& parent);

    // Every part of a circle is drawn around its drawn centre, this far from the node's reference point.
    static Vec2 drawnCentre();

    static constexpr float kHoldPointDiameter = 0.6F;
};

}  // namespace beatfall
