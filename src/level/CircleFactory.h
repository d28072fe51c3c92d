#pragma once

#include <memory>

#include "engine/Color.h"

namespace beatfall {

class CircleScript;
class ExploringCircleScript;
class LiveCircles;
class Node;
class ProgressCircleScript;
class ScoreCircleScript;

// Builds the views of note circles: the circle template with the shared templates it copies from (hold point,
// progress label, floating score and their parent, laid out by CircleParts) and new circles from it. Behaviour
// lives in the scripts; this only lays out what they drive.
class CircleFactory {
public:
    // What the play screen builds once and every circle refers to.
    struct Template {
        Node* circlesParent = nullptr;                     // where new circles go
        ExploringCircleScript* exploringCircle = nullptr;  // inactive hold-point template
        ProgressCircleScript* progressCircle = nullptr;    // inactive progress-label template
        Node* scoreCircle = nullptr;                       // inactive floating-score template
        Node* scoreCircleSprite = nullptr;                 // its picture
        Node* parentForScore = nullptr;                    // parent of every floating score
        std::shared_ptr<LiveCircles> liveCircles;          // where each new circle is found by its node id
    };

    // Lays out the templates under a world node (the play field). Its circles are known to the live circles; they
    // may be null in a screen that has none.
    static Template buildTemplate(Node& world, std::shared_ptr<LiveCircles> liveCircles);

    // A new circle at the origin of the template's circle parent, parked (not started), with every reference
    // bound. The play controller binds it to the play and applies the skin (setCustomSprite), as the pool does.
    static CircleScript& createCircle(const Template& circleTemplate);

    // Drawn sizes in world units.
    static constexpr float kCircleDiameter = 0.8F;
    static constexpr float kBorderDiameter = 0.94F;
};

}  // namespace beatfall
