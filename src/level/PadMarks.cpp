/*
 * Writes key names and lane shapes on the pads and keeps a matching shape on the falling circles.
 * Pad nodes are made once, left to right, while lanes are numbered from the right, so index i
 * belongs to lane count minus i. A frame first re-reads the settings if their revision moved, then
 * marks the circles if shapes are on, and last lets the shared tutorial state pick the key that
 * stands out. Shapes on circles are found by child name each time, so no pointer to a circle is
 * kept between frames.
 */
#include "level/PadMarks.h"

#include <string>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/runtime/Engine.h"
#include "game/EnginePlayerSettings.h"
#include "level/BottomButttonScript.h"
#include "level/CircleScript.h"
#include "level/ColorUtils.h"
#include "level/LaneCueShapes.h"
#include "level/SizeUtils.h"

namespace beatfall {
namespace {

constexpr Color kKeyColor{1, 1, 1, 0.9F};
// Dark on the bright circles; the pads are dark, so their shapes take the lane's colour.
constexpr Color kOnCircleColor{0.02F, 0.02F, 0.06F, 0.7F};
// Both marking a circle and switching its shape off look the child up by this name, so they must
// agree on it.
constexpr const char* kCueName = "LaneCue";
constexpr int kOverCirclesOrder = 9;  // above the circles, hold points, progress labels and scores (5 to 8)

}  // namespace

void PadMarks::start() {
    // Kept because a hint raises this node's order for a while, and the end of the hint puts this
    // value back.
    ownOrder_ = node().order;
    centres_ = SizeUtils::getLaneCenters();
    const int lanes = static_cast<int>(centres_.size());
    for (int i = 0; i < lanes; ++i) {
        const float x = centres_[static_cast<std::size_t>(i)];
        // With four lanes, index 0 is the leftmost pad and gets number 4, and index 3 gets number
        // 1.
        const int fromRight = lanes - i;
        Node& label = node().addChild("Key" + std::to_string(fromRight));
        label.position = {x, kLabelY};
        label.order = 3;
        label.label = Label{.fontSize = kLabelSize, .bold = true, .color = kKeyColor};
        labels_.push_back(&label);
        Node& shape = node().addChild("Shape" + std::to_string(fromRight));
        shape.position = {x, kPadShapeY};
        shape.order = 3;
        shape.sprite = LaneCueShapes::of(fromRight, {kPadShapeSize, kPadShapeSize}, ColorUtils::getLaneColor(fromRight));
        padShapes_.push_back(&shape);
    }
    // Has to follow the loop: the number of labels selects the set of keys, and the shapes must
    // exist to be switched on or off.
    readSettings();
}

void PadMarks::update() {
    if (EnginePlayerSettings::revision() != revision_) {
        readSettings();
        // The lane buttons bound the keys as the screen started; a key rebound meanwhile is bound again.
        std::vector<Vec2> buttons;
        // Counting down from the highest lane number lists the button centres from left to right,
        // as the labels are kept.
        for (int n = SizeUtils::getLaneCount(); n >= 1; --n) buttons.push_back(SizeUtils::getBottomButtonCenter(n));
        EnginePlayerSettings::of(engine()).laneKeys().publish(buttons, engine().keyPoints());
    }
    if (shapes_) markCircles();
    showHintedKey();
}

// Does its work only when the hinted lane changes. Lane 0 stands for no hint and equals no label's
// number, so the loop then returns every key to its usual colour.
void PadMarks::showHintedKey() {
    const BottomButttonScript::TutorialState& tutorial = BottomButttonScript::tutorialState();
    const int hinted =
        tutorial.isShowingHint && tutorial.hintShownBy != nullptr ? tutorial.hintShownBy->positionNumberFromRight : 0;
    if (hinted == hintedLane_) return;
    hintedLane_ = hinted;
    node().order = hinted != 0 ? kOverCirclesOrder : ownOrder_;
    const int lanes = static_cast<int>(labels_.size());
    for (int i = 0; i < lanes; ++i) {
        labels_[static_cast<std::size_t>(i)]->label->color = lanes - i == hinted ? kOnCircleColor : kKeyColor;
    }
}

void PadMarks::readSettings() {
    revision_ = EnginePlayerSettings::revision();
    const PlayerSettings settings = EnginePlayerSettings::of(engine());
    const LaneKeys laneKeys = settings.laneKeys();
    const std::vector<std::string>& keys = laneKeys.keysFor(static_cast<int>(labels_.size()));
    const bool showKeys = settings.keyLabels();
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        // A pad for which the set holds no key gets an empty text instead of a read past the end.
        labels_[i]->label->text = i < keys.size() ? keys[i] : std::string();
        labels_[i]->setActive(showKeys);
    }
    shapes_ = settings.laneShapes();
    for (Node* shape : padShapes_) shape->setActive(shapes_);
    // With shapes off, update no longer visits the circles, so shapes already on them would stay
    // visible unless hidden here. They are kept as children and switched on again by the next
    // marking.
    if (!shapes_ && circles != nullptr) {
        for (const auto& circle : circles->children()) {
            if (Node* cue = circle->find(kCueName)) cue->setActive(false);
        }
    }
}

// A circle's lane comes from where it falls; a circle taken again from the pool may fall in another lane.
void PadMarks::markCircles() {
    if (circles == nullptr) return;
    for (const auto& child : circles->children()) {
        Node& circle = *child;
        // Inactive circles are passed over; one that becomes active again has its lane worked out
        // afresh in the next marking.
        if (!circle.activeSelf()) continue;
        const CircleScript* script = circle.getComponent<CircleScript>();
        if (script == nullptr) continue;
        const int lane = SizeUtils::getColumnNumFromRight(circle.worldPosition().x, centres_);
        const Node* drawn = circle.find("Sprite");
        Node* cue = circle.find(kCueName);
        if (cue == nullptr) {
            // Made the first time a circle is met and then kept with it, so a circle that is
            // reused brings its shape along. This adds to the circle's own children, not to the
            // list being walked.
            cue = &circle.addChild(kCueName);
            cue->order = 2;
            // The picture may sit away from the circle's node, so the shape takes the picture's
            // position to lie on it.
            if (drawn != nullptr) cue->position = drawn->position;
            cue->sprite = LaneCueShapes::of(lane, {kCircleShapeSize, kCircleShapeSize}, kOnCircleColor);
        }
        const Sprite wanted = LaneCueShapes::of(lane, {kCircleShapeSize, kCircleShapeSize}, kOnCircleColor);
        // The sprite is replaced only when the lane's form differs. The outline is compared as
        // well, since two forms may share a shape value and differ only there.
        if (cue->sprite->shape != wanted.shape || cue->sprite->outline != wanted.outline) cue->sprite = wanted;
        // The shape goes with its circle: a circle that was hit fades out, and so does its shape.
        const float shown = drawn != nullptr && drawn->sprite ? drawn->sprite->color.a : 1.0F;
        // Recomputed from the constant each frame, so the fading doesn't build up: a picture at
        // half opacity gives 0.7 * 0.5 = 0.35.
        cue->sprite->color.a = kOnCircleColor.a * shown;
        // Lane 0 means the position matched no lane, and the shape is hidden until it does.
        cue->setActive(lane != 0);
    }
}

}  // namespace beatfall
