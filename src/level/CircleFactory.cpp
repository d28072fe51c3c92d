#include "level/CircleFactory.h"

#include "engine/Node.h"
#include "level/CircleParts.h"
#include "level/CircleScript.h"
#include "level/ExploringCircleScript.h"
#include "level/LiveCircles.h"
#include "level/ProgressCircleScript.h"
#include "level/ScoreCircleScript.h"
#include "level/SizeUtils.h"

namespace beatfall {
namespace {

// Where finished copies of one template wait to be reused: hidden, next to the template.
Node& parkingFor(Node& templateParent, const char* name) {
    Node& parking = templateParent.addChild(name);
    parking.setActive(false);
    return parking;
}

}  // namespace

CircleFactory::Template CircleFactory::buildTemplate(Node& world, std::shared_ptr<LiveCircles> liveCircles) {
    // Trails and circles first, then hold points, progress labels and floating scores on top.
    Node& circles = world.addChild("Circles");
    circles.order = 5;
    Node& holdPoints = world.addChild("HoldPoints");
    holdPoints.order = 6;
    Node& progressLabels = world.addChild("ProgressLabels");
    progressLabels.order = 7;
    Node& scores = world.addChild("ScoreCircles");
    scores.order = 8;
    // Circles start above the field and leave it below the pads; a window taller or wider than the field (a very
    // narrow or a landscape one) shows what lies around it, so what falls is cut at the field's edges.
    const Vec2 field = SizeUtils::getScreenSizeInSpace();
    for (Node* layer : {&circles, &holdPoints, &progressLabels, &scores}) layer->clipSize = field;

    ExploringCircleScript& exploring = CircleParts::buildHoldPoint(holdPoints, "ExploringCircleTemplate");
    exploring.node().setActive(false);
    exploring.pool = &parkingFor(holdPoints, "ExploringCirclePool");
    ProgressCircleScript& progress = CircleParts::buildProgressLabel(progressLabels, "ProgressCircleTemplate");
    progress.node().setActive(false);
    progress.pool = &parkingFor(progressLabels, "ProgressCirclePool");
    ScoreCircleScript& score = CircleParts::buildFloatingScore(scores, "ScoreCircleTemplate");
    score.node().setActive(false);
    score.pool = &parkingFor(scores, "ScoreCirclePool");

    return Template{&circles,
                    &exploring,
                    &progress,
                    &score.node(),
                    score.node().find("Body/Sprite"),
                    &scores,
                    std::move(liveCircles)};
}

CircleScript& CircleFactory::createCircle(const Template& circleTemplate) {
    Node& root = circleTemplate.circlesParent->addChild("Circle");
    // The template's hit box is the one a recycled circle gets back: 0.8 high, its centre 0.832 below.
    root.collider = Collider{{CircleScript::kHitBoxWidth, kCircleDiameter},
                             {0, -SizeUtils::getCircleCenterOffset().y / 2 - kCircleDiameter / 2},
                             "Circle"};

    Node& trail = root.addChild("Trail");
    trail.line = Line{{}, {}, CircleScript::kTrailWidth, Color::white().withAlpha(0.55F)};
    trail.order = -1;
    trail.setActive(false);
    Node& sprite = root.addChild("Sprite");
    sprite.position = CircleParts::drawnCentre();
    sprite.sprite = Sprite{Shape::Circle, {kCircleDiameter, kCircleDiameter}};
    Node& overlay = root.addChild("Overlay");
    overlay.position = CircleParts::drawnCentre() + Vec2{-0.1F, 0.12F};
    overlay.sprite = Sprite{Shape::Circle, {0.34F, 0.34F}, Color::white().withAlpha(0.35F)};
    overlay.order = 1;
    Node& border = root.addChild("Border");
    border.position = CircleParts::drawnCentre();
    border.sprite = Sprite{Shape::Ring, {kBorderDiameter, kBorderDiameter}, Color::white().withAlpha(0.9F), 0, 0.07F};
    border.order = 2;
    border.setActive(false);

    auto& script = root.addComponent<CircleScript>();
    script.colider = &root;
    script.spriteRenderer = &sprite;
    script.overlayCircle = &overlay;
    script.border = &border;
    script.lr = &trail;
    script.generalExploringCircle = circleTemplate.exploringCircle;
    script.generalProgressCircleScript = circleTemplate.progressCircle;
    script.ScoreCircle = circleTemplate.scoreCircle;
    script.ScoreCircleSprite = circleTemplate.scoreCircleSprite;
    script.ParentForScorScript = circleTemplate.parentForScore;
    if (circleTemplate.liveCircles) {
        script.liveCircles = circleTemplate.liveCircles;
        circleTemplate.liveCircles->add(script);
    }
    return script;
}

}  // namespace beatfall
