/*
 * Builds the play field that the circle tests run on and gives them handles to it. The constructor
 * sets the song data, registers a screen whose builder is build, loads it and runs one frame; from
 * then on tests release circles, step frames and search the node tree for copies. The node and
 * script pointers kept here are borrowed from the loaded scene.
 */
#include "CircleTestScreen.h"

#include <stdexcept>
#include <string>

#include "CirclePlacement.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "level/ActiveCircleSkin.h"
#include "level/CameraScript.h"
#include "level/CircleScript.h"
#include "level/EventManager.h"
#include "level/ExploringCircleScript.h"
#include "level/ProgressCircleScript.h"
#include "level/ScoreCircleScript.h"
#include "level/SizeUtils.h"
#include "play/InGameTotalScoreScript.h"

namespace beatfall::testing {

namespace {
constexpr const char* kScreen = "circles";
}

CircleTestScreen::CircleTestScreen(std::int32_t difficulty, double frameSeconds) : harness_(1, frameSeconds) {
    SizeUtils::useCamera(harness_.engine().camera());
    // Set through a static call before the controller exists, so the song data and difficulty are
    // there when the screen is loaded.
    CameraScript::setMusicData(MusicItem{}, "", 30000, nullptr, false, Difficulty(difficulty));
    // The builder captures this and fills camera_, total_, template_ and warnings_, so the object
    // must stay at its address while the screen can be built.
    harness_.engine().screens().registerScreen(kScreen, ScreenDefinition{{}, [this](Scene& scene) { build(scene); }});
    harness_.loadScreen(kScreen);
    step();  // the screen's scripts start
    // Fails here with a clear message rather than at the first use of a null pointer in a test;
    // setPitch relies on audioSource.
    if (camera_ == nullptr || !camera_->audioSource) throw std::logic_error("the circle screen did not start");
}

CircleTestScreen::~CircleTestScreen() {
}

void CircleTestScreen::build(Scene& scene) {
    scene.world().addChild("EventManager").addComponent<EventManager>();
    Node& score = scene.canvas().addChild("Score");
    score.label.emplace();
    total_ = &score.addComponent<InGameTotalScoreScript>();
    total_->scoreText = &score;
    camera_ = &scene.world().addChild("Main Camera").addComponent<CameraScript>();
    total_->watch(camera_->sharedSession());
    for (int lane = 1; lane <= 6; ++lane) {
        Node& flash = scene.canvas().addChild("warning" + std::to_string(lane));
        flash.setActive(false);
        warnings_[lane - 1] = &flash;
    }
    camera_->warning1 = warnings_[0];
    camera_->warning2 = warnings_[1];
    camera_->warning3 = warnings_[2];
    camera_->warning4 = warnings_[3];
    camera_->warning5 = warnings_[4];
    camera_->warning6 = warnings_[5];
    // Made after the controller, because the template takes the controller's liveCircles.
    template_ = CircleFactory::buildTemplate(scene.world(), camera_->liveCircles());
    camera_->circle = template_;
}

// Lanes count from 1 to 6, so lane 1 is element 0.
Node* CircleTestScreen::warning(int laneFromRight) const { return warnings_[laneFromRight - 1]; }

CircleScript& CircleTestScreen::release(int laneIndex, float lineDuration) {
    // An index outside randomLevels makes at throw.
    const float x = CameraScript::randomLevels().at(static_cast<std::size_t>(laneIndex));
    return startCircleAt(*camera_->createOrRuseCircle(), {x, camera_->releaseY()}, lineDuration);
}

void CircleTestScreen::step(int frames) {
    for (int i = 0; i < frames; ++i) harness_.backend().step();
}

bool CircleTestScreen::stepUntil(const std::function<bool()>& condition, double maxSeconds) {
    return harness_.runUntil(condition, maxSeconds);
}

void CircleTestScreen::setPitch(double pitch) { camera_->audioSource->setPitch(pitch); }

std::vector<ScoreCircleScript*> CircleTestScreen::scoreCircles() {
    std::vector<ScoreCircleScript*> found;
    for (const auto& child : template_.parentForScore->children()) {
        auto* script = child->getComponent<ScoreCircleScript>();
        // Labels marked for removal can still hang in the tree, so they are left out along with
        // the template.
        if (script != nullptr && child.get() != template_.scoreCircle && !child->destroyPending())
            found.push_back(script);
    }
    return found;
}

std::vector<Node*> CircleTestScreen::copiesNamed(const char* name) {
    std::vector<Node*> found;
    // Goes through both parents without dropping duplicates, so the two templates must hang under
    // different parents, or a copy would be found twice.
    for (Node* parent : {template_.exploringCircle->node().parent(), template_.progressCircle->node().parent()}) {
        for (const auto& child : parent->children()) {
            if (child->name() == name && !child->destroyPending()) found.push_back(child.get());
        }
    }
    return found;
}

}  // namespace beatfall::testing
