/*
 * Lays out the three views that accompany a note circle (hold point, progress label and floating
 * score) and hands out copies of them during play. Each build function makes a root node with a
 * script, and beneath it an animated body that holds the pictures and texts. Each copy function
 * first asks the template's pool for a parked view and resets it, and builds a new one only when
 * that yields nothing. A change to a built view that its life can alter therefore needs a matching
 * reset in the reuse function. The caller positions and fills the copy afterwards.
 */
#include "level/CircleParts.h"

#include <string>

#include "engine/Animator.h"
#include "engine/Node.h"
#include "level/ExploringCircleScript.h"
#include "level/ProgressCircleScript.h"
#include "level/ScoreCircleScript.h"
#include "level/SizeUtils.h"
#include "level/ViewPool.h"

namespace beatfall {
namespace {

const Color kGold = Color::rgb255(255, 206, 64);
// Dark ink reads on every bright lane colour.
const Color kInk = Color::rgb255(22, 18, 44);

// The first and last keys are both scale 1, so one round joins the next without a jump.
AnimationClip glowClip() { return {"Glow", {{AnimatedProperty::Scale, {{0, 1}, {0.2F, 1.14F}, {0.4F, 1}}}}, true}; }

// The name is a parameter because the script holds it in its close field. Growth and fade share
// one length, so the view reaches scale 1.9 just as it becomes invisible.
AnimationClip closeClip(const std::string& name) {
    return {name,
            {{AnimatedProperty::Scale, {{0, 1}, {static_cast<float>(ExploringCircleScript::kCloseSeconds), 1.9F}}},
             {AnimatedProperty::Alpha, {{0, 1}, {static_cast<float>(ExploringCircleScript::kCloseSeconds), 0}}}},
            false};
}

AnimationClip fadeOutClip() {
    const auto length = static_cast<float>(ProgressCircleScript::kFadeOutSeconds);
    return {ProgressCircleScript::kFadeOutTrigger,
            {{AnimatedProperty::Scale, {{0, 1}, {length, 1.6F}}}, {AnimatedProperty::Alpha, {{0, 1}, {length, 0}}}},
            false};
}

AnimationClip floatClip() {
    const auto length = static_cast<float>(ScoreCircleScript::kLifetimeSeconds);
    return {ScoreCircleScript::kFloatClip,
            {{AnimatedProperty::OffsetY, {{0, 0}, {length, 1.4F}}},
             {AnimatedProperty::Alpha, {{0, 1}, {length * 0.6F, 1}, {length, 0}}},
             {AnimatedProperty::Scale, {{0, 0.7F}, {0.15F, 1.15F}, {0.3F, 1}}}},
            false};
}

Label textOf(float size, Color color, std::string text = {}) {
    Label label;
    label.text = std::move(text);
    label.fontSize = size;
    label.bold = true;
    label.color = color;
    return label;
}

// Replaces the whole sprite, colour included, so a lane tint from an earlier use goes too. A
// source without a sprite leaves the target's own picture in place.
void copyPicture(const Node* from, Node* to) {
    if (from != nullptr && from->sprite && to != nullptr) to->sprite = from->sprite;
}

}  // namespace

// Every part of a circle is drawn around its drawn centre, this far below the node's reference point.
Vec2 CircleParts::drawnCentre() { return Vec2{0, 0} - SizeUtils::getCircleCenterOffset(); }


ExploringCircleScript& CircleParts::buildHoldPoint(Node& parent, std::string name) {
    Node& root = parent.addChild(std::move(name));
    root.collider = Collider{
        {kHoldPointDiameter, kHoldPointDiameter}, drawnCentre(), "exploringCircle"};
    Node& body = root.addChild("Body");
    // The body, not the root, carries the offset, so its scaling stays centred on the drawn circle
    // while the root remains the reference point that callers move. The collider sits on the root
    // and needs the same offset itself.
    body.position = drawnCentre();
    body.animator.emplace();
    body.animator->addClip(glowClip());

    Node& halo = body.addChild("Halo");
    halo.sprite = Sprite{Shape::Ring, {0.9F, 0.9F}, Color::white().withAlpha(0.7F), 0, 0.05F};
    Node& picture = body.addChild("Picture");
    picture.sprite = Sprite{Shape::Circle, {kHoldPointDiameter, kHoldPointDiameter}};
    picture.order = 1;
    Node& sparks = body.addChild("Sparks");
    sparks.particles.emplace();
    sparks.particles->count = 10;
    sparks.particles->speed = 2.2F;
    sparks.particles->lifetime = 0.35F;
    sparks.particles->size = 0.09F;
    sparks.order = 2;

    auto& script = root.addComponent<ExploringCircleScript>();
    script.anim = &*body.animator;
    script.circleSpriteRendrer = &picture;
    script.particle = &sparks;
    // Added only after the script exists, because the clip is registered under the name the
    // script's close field holds.
    body.animator->addClip(closeClip(script.close));
    body.animator->play("Glow");
    return script;
}

ProgressCircleScript& CircleParts::buildProgressLabel(Node& parent, std::string name) {
    Node& root = parent.addChild(std::move(name));
    Node& body = root.addChild("Body");
    body.position = drawnCentre();
    body.animator.emplace();
    body.animator->addClip(fadeOutClip());
    Node& ring = body.addChild("Ring");
    ring.sprite = Sprite{Shape::Ring, {1.05F, 1.05F}, kGold.withAlpha(0.9F), 0, 0.06F};
    Node& text = body.addChild("Text");
    text.label = textOf(0.34F, kInk);
    text.order = 1;

    auto& script = root.addComponent<ProgressCircleScript>();
    script.animator = &*body.animator;
    script.text = &text;
    return script;
}

ScoreCircleScript& CircleParts::buildFloatingScore(Node& parent, std::string name) {
    Node& root = parent.addChild(std::move(name));
    root.collider = Collider{{0.75F, 0.75F}, drawnCentre(), "ScoreCircle"};
    Node& body = root.addChild("Body");
    body.position = drawnCentre();
    body.animator.emplace();
    body.animator->addClip(floatClip());
    Node& sprite = body.addChild("Sprite");
    sprite.sprite = Sprite{Shape::Circle, {0.75F, 0.75F}, Color::white().withAlpha(0.22F)};
    Node& score = body.addChild("Score");
    score.label = textOf(0.4F, Color::white());
    score.position = {0.07F, 0};
    score.order = 1;
    Node& plus = body.addChild("Plus");
    plus.label = textOf(0.34F, Color::white(), "+");
    plus.position = {-0.16F, 0.01F};
    plus.order = 1;
    // A second plus sign further left leaves room for a wider number. It starts hidden, and
    // reusedScoreCircle restores that state.
    Node& plusForTen = body.addChild("PlusForTen");
    plusForTen.label = textOf(0.34F, Color::white(), "+");
    plusForTen.position = {-0.27F, 0.01F};
    plusForTen.order = 1;
    plusForTen.setActive(false);

    auto& script = root.addComponent<ScoreCircleScript>();
    script.addedScoreText = &score;
    script.plusText = &plus;
    script.plusTextForTen = &plusForTen;
    script.picture = &sprite;
    return script;
}

namespace {

// A copy taken from its pool is given back the look of a new one: what the build and the copy set and a copy's
// life changes (animation, picture, sparks, texts).
ExploringCircleScript* reusedExploringCircle(const ExploringCircleScript& source) {
    if (source.pool == nullptr) return nullptr;
    Node* parked = ViewPool::take(*source.pool, *source.node().parent());
    if (parked == nullptr) return nullptr;
    auto* copy = parked->getComponent<ExploringCircleScript>();
    copy->renew();
    if (copy->anim != nullptr) {
        // The closing clip ends at alpha 0 and the glow drives only scale, so the rewind has to
        // come before the glow starts again.
        copy->anim->rewind();
        copy->anim->play("Glow");
    }
    if (copy->particle != nullptr && copy->particle->particles) copy->particle->particles->clear();
    return copy;
}

ProgressCircleScript* reusedProgressCircle(const ProgressCircleScript& source) {
    if (source.pool == nullptr) return nullptr;
    Node* parked = ViewPool::take(*source.pool, *source.node().parent());
    if (parked == nullptr) return nullptr;
    auto* copy = parked->getComponent<ProgressCircleScript>();
    copy->renew();
    if (copy->animator != nullptr) copy->animator->rewind();
    // The old percentage must not show through; the circle sets the new one right after the copy.
    if (copy->text != nullptr && copy->text->label) copy->text->label->text.clear();
    return copy;
}

ScoreCircleScript* reusedScoreCircle(const ScoreCircleScript& original, Node& parent) {
    if (original.pool == nullptr) return nullptr;
    Node* parked = ViewPool::take(*original.pool, parent);
    if (parked == nullptr) return nullptr;
    auto* copy = parked->getComponent<ScoreCircleScript>();
    copy->renew();
    // Only direct children are looked at, which is enough because the animator sits on Body,
    // directly under the root.
    for (const auto& child : parked->children()) {
        if (child->animator) child->animator->rewind();
    }
    if (copy->addedScoreText != nullptr && copy->addedScoreText->label) copy->addedScoreText->label->text.clear();
    if (copy->plusText != nullptr) copy->plusText->setActive(true);
    if (copy->plusTextForTen != nullptr) copy->plusTextForTen->setActive(false);
    return copy;
}

}  // namespace

ExploringCircleScript& CircleParts::copyExploringCircle(const ExploringCircleScript& source) {
    ExploringCircleScript* copy = reusedExploringCircle(source);
    if (copy == nullptr) {
        copy = &buildHoldPoint(*source.node().parent(), "ExploringCircle");
        // A new copy inherits the template's pool, so that it shares one pool with the other
        // copies.
        copy->pool = source.pool;
    }
    // Done for reused copies as well as new ones, so a skin put on the template later also reaches
    // views parked before it.
    copyPicture(source.circleSpriteRendrer, copy->circleSpriteRendrer);
    copy->close = source.close;
    return *copy;
}

ProgressCircleScript& CircleParts::copyProgressCircle(const ProgressCircleScript& source) {
    ProgressCircleScript* copy = reusedProgressCircle(source);
    // No picture is copied here, since the label has only a fixed ring and a text.
    if (copy != nullptr) return *copy;
    ProgressCircleScript& made = buildProgressLabel(*source.node().parent(), "ProgressCircle");
    made.pool = source.pool;
    return made;
}

// The source may lack a score script: then no pool is known, a new view is built each time, and
// its picture is looked up by path.
ScoreCircleScript& CircleParts::copyScoreCircle(Node& source, Node& parent) {
    const auto* original = source.getComponent<ScoreCircleScript>();
    ScoreCircleScript* copy = original != nullptr ? reusedScoreCircle(*original, parent) : nullptr;
    if (copy == nullptr) {
        copy = &buildFloatingScore(parent, "ScoreCircle");
        if (original != nullptr) copy->pool = original->pool;
    }
    // The path has to match the node names given in buildFloatingScore.
    copyPicture(original != nullptr ? original->picture : source.find("Body/Sprite"), copy->picture);
    return *copy;
}

}  // namespace beatfall
