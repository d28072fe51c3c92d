#include "level/CircleScript.h"

#include <algorithm>
#include <string>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "level/ActiveCircleSkin.h"
#include "level/CameraScript.h"
#include "level/ChangeSizeEventData.h"
#include "level/CircleFactory.h"
#include "level/ColorUtils.h"
#include "level/EventManager.h"
#include "level/ExploringCircleScript.h"
#include "level/LiveCircles.h"
#include "level/ProgressCircleScript.h"
#include "level/ScoreCircleScript.h"
#include "level/SizeUtils.h"

namespace beatfall {
namespace {

constexpr const char* kSizeEvent = "changeSizeEvent";
constexpr const char* kSizeClip = "changeSizeAnim";
constexpr float kTapHitBoxHeight = 0.8F;
// A held note's box reaches this far below the reference point's trail end: the lower half of the drawn circle.
constexpr float kHeldHitBoxExtra = 0.4F;

float centerOffset() { return SizeUtils::getCircleCenterOffset().y; }

}  // namespace

CircleScript::~CircleScript() {
    if (localExploringCircle != nullptr) localExploringCircle->holder = nullptr;
    if (localProgressCircleScript != nullptr) localProgressCircleScript->holder = nullptr;
}

// ---- creation and activation ----

void CircleScript::start() {
    takeViewPlanes();
    if (generalExploringCircle != nullptr) generalExploringCircle->stopParticles();
}

void CircleScript::onEnable() { EventManager::StartListening(kSizeEvent, this, &CircleScript::changeSizeEvent); }

void CircleScript::onDisable() { EventManager::StopListening(kSizeEvent, this, &CircleScript::changeSizeEvent); }

void CircleScript::onDestroy() {
    if (liveCircles) liveCircles->remove(node().id());
}

void CircleScript::takeViewPlanes() {
    if (hasViewPlanes_) return;
    planes = Rect{{0, 0}, engine().camera().visibleSize()};
    hasViewPlanes_ = true;
}

void CircleScript::setCustomSprite() {
    const std::int32_t skinId = ActiveCircleSkin::getActiveItemId();
    if (skinId == ActiveCircleSkin::kDefaultCircle) return;
    const std::string picture = ActiveCircleSkin::spritePathFor(skinId);
    // A skin whose picture is missing would leave the notes invisible: the default circle plays instead.
    if (!engine().resources().find(picture)) {
        Log::warning("circle skin ", skinId, ": no picture at ", picture, "; the default circle is used");
        return;
    }
    hasCustomCircle = true;
    if (overlayCircle != nullptr) overlayCircle->setActive(false);
    auto useSkin = [&picture](Node* view) {
        if (view == nullptr || !view->sprite) return;
        view->sprite->shape = Shape::Image;
        view->sprite->image = picture;
    };
    useSkin(spriteRenderer);
    useSkin(ScoreCircleSprite);
    if (generalExploringCircle != nullptr) useSkin(generalExploringCircle->circleSpriteRendrer);
}

void CircleScript::circleWillStarted() {
    if (overlayCircle != nullptr && !hasCustomCircle) overlayCircle->setActive(true);
    localExploringCirclePosition = {};
    isHoldBegun_ = false;
    lineScore = 0;
    isSynchedColor = false;
    lastTime = gameTime();
    if (lineDuration == 0) {
        lineLength_ = 0;
        if (border != nullptr) border->setActive(false);
        return;
    }
    lineLength_ = cameraScript != nullptr ? cameraScript->speed / audioPitch() * lineDuration : 0;
    if (colider != nullptr && colider->collider) {
        const float height = lineLength_ + kHeldHitBoxExtra;
        colider->collider->size = {kHitBoxWidth, height};
        colider->collider->offset = {0, height / 2 - kHeldHitBoxExtra - centerOffset()};
    }
    if (border != nullptr) border->setActive(true);
}

// ---- every frame ----

void CircleScript::update() {
    // A circle removed this frame lives until the frame ends; it must not make new labels meanwhile.
    if (!isStarted || cameraScript == nullptr || cameraScript->isPaused || node().destroyPending()) return;
    synchColor();
    fall();
    drawTrail();
    followProgressLabel();
    disableIfOutCamera();
}

void CircleScript::synchColor() {
    if (isSynchedColor) return;
    if (hasCustomCircle) {
        if (spriteRenderer != nullptr && spriteRenderer->sprite) spriteRenderer->sprite->color = Color::white();
    } else {
        const int lane = CameraScript::getColumnNumByPosiyionFromRight(node().worldPosition());
        if (lane != 0) {
            laneColor_ = ColorUtils::getLaneColor(lane);
            if (spriteRenderer != nullptr && spriteRenderer->sprite) spriteRenderer->sprite->color = laneColor_;
            if (lr != nullptr && lr->line) lr->line->color = laneColor_.withAlpha(lr->line->color.a);
        }
    }
    isSynchedColor = true;
}

void CircleScript::fall() {
    Vec2 position = node().worldPosition();
    const float drop = cameraScript->speed * static_cast<float>(scene().time().deltaTime());
    position.y = std::max(position.y - drop, kFallFloorY);
    node().setWorldPosition(position);
}

void CircleScript::drawTrail() {
    if (lineDuration == 0 || state == State::FinishHitting) return;
    const Vec2 reference = node().worldPosition();
    const Vec2 toCentre{0, centerOffset()};
    const Vec2 lower = (isHoldBegun_ ? localExploringCirclePosition : reference) - toCentre;
    const Vec2 upper = reference + Vec2{0, lineLength_} - toCentre;
    if (upper.y < lower.y) {
        stopContinuesParticle(true);
        return;
    }
    if (lr != nullptr && lr->line) {
        // The line is drawn in its node's space, which pulses with the circle; the trail itself must not.
        const Vec2 origin = lr->worldPosition();
        const Vec2 scale = lr->worldScale();
        auto toLocal = [&](Vec2 world) {
            return Vec2{scale.x != 0 ? (world.x - origin.x) / scale.x : 0,
                        scale.y != 0 ? (world.y - origin.y) / scale.y : 0};
        };
        lr->line->from = toLocal(lower);
        lr->line->to = toLocal(upper);
        lr->line->width = scale.x != 0 ? CircleFactory::kTrailWidth / scale.x : CircleFactory::kTrailWidth;
        if (!lr->activeSelf()) lr->setActive(true);
    }
    const double now = gameTime();
    if (state == State::Hitting && now - lastTime > kHoldTickSeconds) {
        lineScore += score;
        lastTime = now;
    }
}

void CircleScript::followProgressLabel() {
    if (percent <= 0) return;
    if (localProgressCircleScript == nullptr && generalProgressCircleScript != nullptr) {
        ProgressCircleScript& label = CircleFactory::copyProgressCircle(*generalProgressCircleScript);
        label.holder = this;
        label.setPercent(std::to_string(percent));
        localProgressCircleScript = &label;
    }
    if (localProgressCircleScript != nullptr)
        localProgressCircleScript->node().setWorldPosition(node().worldPosition());
}

// The lead's rule for the miss test: a circle is reported only once its hit box has been through the view and
// left it at the bottom. A circle is released with its box above the top edge, and a frame too short to bring
// the box in must not turn that into a miss, whatever the frame time.
bool CircleScript::hasLeftViewBelow(const Rect& hitBox) const { return hitBox.top() < planes.bottom(); }

void CircleScript::disableIfOutCamera() {
    takeViewPlanes();
    const std::optional<Rect> box = colider != nullptr ? colider->colliderBounds() : std::nullopt;
    if (!box || box->overlaps(planes)) return;
    if (state == State::NotHited && hasLeftViewBelow(*box)) {
        cameraScript->createAndReleaseNegetiveScore(0, {node().worldPosition().x, planes.bottom()});
        state = State::Hited;
    }
    if (node().worldPosition().y + cameraScript->speed * lineDuration < kRecycleBelowY) recycle();
}

void CircleScript::recycle() {
    stopContinuesParticle(false);
    destroyProgressLabel();
    isStarted = false;
    cameraScript->deactiveCircle(this);
    lineDuration = 0;
    resetHitBox();
    state = State::NotHited;
}

void CircleScript::resetHitBox() {
    if (colider == nullptr || !colider->collider) return;
    colider->collider->size = {kHitBoxWidth, kTapHitBoxHeight};
    colider->collider->offset = {0, -centerOffset() / 2 - kTapHitBoxHeight / 2};
}

// ---- hits and holds ----

void CircleScript::startHitting(std::int32_t mScore) {
    if (cameraScript != nullptr && cameraScript->isTesting) cameraScript->selectedCircles.push_back(time);
    if (state != State::NotHited) return;
    score = percent > 0 ? mScore * kProgressScoreFactor : mScore;

    if (spriteRenderer != nullptr && spriteRenderer->sprite) spriteRenderer->sprite->color.a = 0;
    if (overlayCircle != nullptr) overlayCircle->setActive(false);
    if (border != nullptr) border->setActive(false);
    if (localProgressCircleScript != nullptr) {
        // The label removes itself once faded; the circle lets go of it now.
        ProgressCircleScript* label = localProgressCircleScript;
        localProgressCircleScript = nullptr;
        label->holder = nullptr;
        label->fadeoutAndDetroy();
        percent = 0;
    }

    if (lineDuration == 0) {
        state = State::Hited;
        createAndReleaseScoreCircle(score);
    } else {
        state = State::Hitting;
        createLocalExploringCircle();
        lineScore += score;
    }
}

void CircleScript::endHitting() { stopContinuesParticle(true); }

void CircleScript::createLocalExploringCircle() {
    if (generalExploringCircle == nullptr) return;
    takeViewPlanes();
    const Vec2 reference = node().worldPosition();
    // A hit below the bottom edge holds at the edge, where the finger is.
    const Vec2 at = reference.y < planes.bottom() ? Vec2{reference.x, planes.bottom()} : reference;
    ExploringCircleScript& holdPoint = CircleFactory::copyExploringCircle(*generalExploringCircle);
    holdPoint.node().setWorldPosition(at);
    holdPoint.holder = this;
    if (!hasCustomCircle && holdPoint.circleSpriteRendrer != nullptr && holdPoint.circleSpriteRendrer->sprite) {
        holdPoint.circleSpriteRendrer->sprite->color = laneColor_;
    }
    if (holdPoint.particle != nullptr && holdPoint.particle->particles)
        holdPoint.particle->particles->color = laneColor_;
    localExploringCircle = &holdPoint;
    localExploringCirclePosition = at;
    isHoldBegun_ = true;
    holdPoint.startParticles();
}

void CircleScript::stopContinuesParticle(bool showLineScore) {
    hideTrail();
    state = State::FinishHitting;
    if (showLineScore && lineScore > 0) {
        createAndReleaseScoreCircle(lineScore);
        lineScore = 0;
    }
    releaseExploringCircle(showLineScore);
}

void CircleScript::releaseExploringCircle(bool decreaseSize) {
    if (localExploringCircle == nullptr) return;
    ExploringCircleScript* holdPoint = localExploringCircle;
    localExploringCircle = nullptr;
    holdPoint->holder = nullptr;
    holdPoint->deactive(decreaseSize);
}

void CircleScript::createAndReleaseScoreCircle(std::int32_t mscore) {
    if (ScoreCircle == nullptr || ParentForScorScript == nullptr) return;
    ScoreCircleScript& floating = CircleFactory::copyScoreCircle(*ScoreCircle, *ParentForScorScript);
    const bool atHoldPoint = lineDuration != 0 && localExploringCircle != nullptr;
    floating.node().setWorldPosition(atHoldPoint ? localExploringCircle->node().worldPosition()
                                                 : node().worldPosition());
    floating.node().scale = node().worldScale();
    floating.setScore(mscore);
}

void CircleScript::hideTrail() {
    if (lr != nullptr && lr->activeSelf()) lr->setActive(false);
}

// ---- removal ----

void CircleScript::destroyProgressLabel() {
    if (localProgressCircleScript == nullptr) return;
    ProgressCircleScript* label = localProgressCircleScript;
    localProgressCircleScript = nullptr;
    label->holder = nullptr;
    label->remove();
}

void CircleScript::DestroyMe() {
    // Gone from the field at once: a lane button holding it lets go this frame.
    if (liveCircles) liveCircles->remove(node().id());
    destroyProgressLabel();
    releaseExploringCircle(false);
    node().destroy();
}

void CircleScript::forget(const ExploringCircleScript* exploringCircle) {
    if (localExploringCircle == exploringCircle) localExploringCircle = nullptr;
}

void CircleScript::forget(const ProgressCircleScript* progressCircle) {
    if (localProgressCircleScript == progressCircle) localProgressCircleScript = nullptr;
}

// ---- size pulse ----

void CircleScript::changeSizeEvent(EventData& payload) {
    auto* size = dynamic_cast<ChangeSizeEventData*>(&payload);
    if (size == nullptr || anim == nullptr) return;
    if (anim->isPlaying()) anim->stop();  // the pulse starts again from where the last one is now
    // The node's own scale stays 1 (getCircleScale); the animator carries the pulse on top of it.
    const float current = anim->values().scaleX;
    const float pitch = audioPitch();
    const float base = SizeUtils::getCircleScale();
    // The pulse swells the circle by its ratio from the size it has now. Pulses closer together than the rise
    // (0.2 s) interrupt each other before the circle comes back, so a circle still swollen counts as at most one
    // pulse up: otherwise each beat of a dense chart multiplies the size again (x1.075 every 100 ms) until circles
    // and their hit boxes lie below the view as they are released.
    const float swellFrom = std::min(current, base * size->ratio);
    keys = {{0, current}, {0.2F / pitch, swellFrom * size->ratio}, {0.35F / pitch, base}};
    curve.property = AnimatedProperty::Scale;
    curve.keys = keys;
    // One clip at a time: the player is rewound to hold just this pulse, rebuilt in the storage of the last one
    // (every circle pulses on every beat, so nothing is allocated for it).
    anim->rewind();
    AnimationClip& clip = anim->onlyClip(kSizeClip);
    clip.curves.resize(1);
    clip.curves.front() = curve;
    clip.loop = false;
    anim->play(kSizeClip);
}

// ---- helpers ----

float CircleScript::audioPitch() const {
    if (cameraScript == nullptr || !cameraScript->audioSource) return 1.0F;
    const auto pitch = static_cast<float>(cameraScript->audioSource->pitch());
    return pitch > 0 ? pitch : 1.0F;
}

double CircleScript::gameTime() const { return node().scene() != nullptr ? scene().time().gameTime() : 0.0; }

}  // namespace beatfall
