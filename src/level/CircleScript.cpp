#include "level/CircleScript.h"

#include <algorithm>
#include <string>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "level/ActiveCircleSkin.h"
#include "level/CircleHost.h"
#include "level/ChangeSizeEventData.h"
#include "level/CircleParts.h"
#include "level/ColorUtils.h"
#include "level/EventManager.h"
#include "level/ExploringCircleScript.h"
#include "level/CircleRoll.h"
#include "level/PlayPace.h"
#include "level/ProgressCircleScript.h"
#include "level/ScoreCircleScript.h"
#include "level/SizeUtils.h"
#include "play/rules/PlaySession.h"

namespace beatfall {
namespace {

constexpr const char* kSizeEvent = "changeSizeEvent";
constexpr const char* kSizeClip = "changeSizeAnim";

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

void CircleScript::onDestroy() { leaveField(); }

void CircleScript::leaveField() {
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
    isSynchedColor = false;
    // The controller has placed the node: the note falls from there.
    note_.position = node().worldPosition();
    const float speed = pace != nullptr ? pace->fallSpeed() : 0;
    note_.startFall(speed, audioPitch(), holdClock());
    if (note_.lineDuration == 0) {
        if (border != nullptr) border->setActive(false);
        return;
    }
    showHitBox();
    if (border != nullptr) border->setActive(true);
}

// The node's collider shows the note's box (the field's notes are what the buttons judge).
void CircleScript::showHitBox() {
    if (colider == nullptr || !colider->collider) return;
    colider->collider->size = note_.hitBoxSize();
    colider->collider->offset = note_.hitBoxOffset();
}

// ---- every frame ----

void CircleScript::update() {
    // A circle removed this frame lives until the frame ends; it must not make new labels meanwhile.
    if (note_.isStarted && pace != nullptr && !pace->isHalted() && !node().destroyPending()) {
        synchColor();
        fall();
        drawTrail();
        followProgressLabel();
        disableIfOutCamera();
    }
    // The pulse runs on while the circle is parked or the play paused, by this frame's game time.
    note_.pulse.advance(static_cast<float>(scene().time().deltaTime()));
    showPulse();
}

void CircleScript::showPulse() {
    const float scale = note_.pulse.scale();
    if (node().scale.x != scale || node().scale.y != scale) node().scale = {scale, scale};
}

void CircleScript::synchColor() {
    if (isSynchedColor) return;
    if (hasCustomCircle) {
        if (spriteRenderer != nullptr && spriteRenderer->sprite) spriteRenderer->sprite->color = Color::white();
    } else {
        const int lane = host != nullptr ? host->laneAt(node().worldPosition()) : 0;
        if (lane != 0) {
            laneColor_ = ColorUtils::getLaneColor(lane);
            if (spriteRenderer != nullptr && spriteRenderer->sprite) spriteRenderer->sprite->color = laneColor_;
            if (lr != nullptr && lr->line) lr->line->color = laneColor_.withAlpha(lr->line->color.a);
        }
    }
    isSynchedColor = true;
}

// On the field clock, which moves with the song: a long frame moves the note as far as the song went.
void CircleScript::fall() {
    note_.fallTo(pace->fieldTime(), pace->previousFieldTime(), pace->fallSpeed(), audioPitch());
    node().setWorldPosition(note_.position);
}

void CircleScript::drawTrail() {
    if (note_.lineDuration == 0 || note_.state == State::FinishHitting) return;
    if (note_.holdIsOver(centerOffset())) {
        stopContinuesParticle(true);
        return;
    }
    if (lr != nullptr && lr->line) {
        const Vec2 toCentre{0, centerOffset()};
        const Vec2 lower = (note_.isHoldBegun ? note_.holdPoint : note_.position) - toCentre;
        const Vec2 upper = note_.position + Vec2{0, note_.holdLength} - toCentre;
        // The line is drawn in its node's space, which pulses with the circle; the trail itself must not.
        const Vec2 origin = lr->worldPosition();
        const Vec2 scale = lr->worldScale();
        auto toLocal = [&](Vec2 world) {
            return Vec2{scale.x != 0 ? (world.x - origin.x) / scale.x : 0,
                        scale.y != 0 ? (world.y - origin.y) / scale.y : 0};
        };
        lr->line->from = toLocal(lower);
        lr->line->to = toLocal(upper);
        lr->line->width = scale.x != 0 ? kTrailWidth / scale.x : kTrailWidth;
        if (!lr->activeSelf()) lr->setActive(true);
    }
    note_.tickHold(holdClock());
}

void CircleScript::followProgressLabel() {
    if (note_.percent <= 0) return;
    if (localProgressCircleScript == nullptr && generalProgressCircleScript != nullptr) {
        ProgressCircleScript& label = CircleParts::copyProgressCircle(*generalProgressCircleScript);
        label.holder = this;
        label.setPercent(std::to_string(note_.percent));
        localProgressCircleScript = &label;
    }
    if (localProgressCircleScript != nullptr)
        localProgressCircleScript->node().setWorldPosition(node().worldPosition());
}

// A circle is reported only once its note's box has been through the view and left it at the bottom: a circle is
// released with its box above the top edge, and a frame too short to bring the box in must not count as a miss.
void CircleScript::disableIfOutCamera() {
    takeViewPlanes();
    if (note_.hitBox().overlaps(planes)) return;
    if (note_.state == State::NotHited && note_.hasLeftViewBelow(planes)) {
        if (host != nullptr) host->circleMissed({note_.position.x, planes.bottom()});
        note_.state = State::Hited;
    }
    if (note_.isFarBelow()) recycle();
}

void CircleScript::recycle() {
    stopContinuesParticle(false);
    destroyProgressLabel();
    note_.park();
    if (host != nullptr) host->circleDone(*this);
    showHitBox();
}

// ---- hits and holds ----

void CircleScript::startHitting(std::int32_t mScore) {
    if (host != nullptr) host->circleHitAtMoment(time);
    const Note::Hit hit = note_.startHitting(mScore);
    if (hit.kind == Note::HitKind::None) return;

    if (spriteRenderer != nullptr && spriteRenderer->sprite) spriteRenderer->sprite->color.a = 0;
    if (overlayCircle != nullptr) overlayCircle->setActive(false);
    if (border != nullptr) border->setActive(false);
    if (localProgressCircleScript != nullptr) {
        // The label removes itself once faded; the circle lets go of it now.
        ProgressCircleScript* label = localProgressCircleScript;
        localProgressCircleScript = nullptr;
        label->holder = nullptr;
        label->fadeoutAndDetroy();
    }
    if (hit.kind == Note::HitKind::Tap) {
        createAndReleaseScoreCircle(payHit(hit.score));
    } else {
        createLocalExploringCircle();
    }
}

void CircleScript::endHitting() { stopContinuesParticle(true); }

void CircleScript::createLocalExploringCircle() {
    takeViewPlanes();
    // The hold is the rules' whether or not its hold point is shown.
    note_.beginHold(node().worldPosition(), planes.bottom());
    if (generalExploringCircle == nullptr) return;
    const Vec2 at = note_.holdPoint;
    ExploringCircleScript& holdPoint = CircleParts::copyExploringCircle(*generalExploringCircle);
    holdPoint.node().setWorldPosition(at);
    holdPoint.holder = this;
    if (!hasCustomCircle && holdPoint.circleSpriteRendrer != nullptr && holdPoint.circleSpriteRendrer->sprite) {
        holdPoint.circleSpriteRendrer->sprite->color = laneColor_;
    }
    if (holdPoint.particle != nullptr && holdPoint.particle->particles)
        holdPoint.particle->particles->color = laneColor_;
    localExploringCircle = &holdPoint;
    holdPoint.startParticles();
}

void CircleScript::stopContinuesParticle(bool showLineScore) {
    hideTrail();
    note_.state = State::FinishHitting;
    if (showLineScore && note_.lineScore > 0) {
        const std::int32_t collected = note_.lineScore;
        note_.lineScore = 0;
        createAndReleaseScoreCircle(payHit(collected));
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

std::int32_t CircleScript::payHit(std::int32_t mscore) {
    return session ? session->scoreHit(mscore, session->step()) : mscore;
}

void CircleScript::createAndReleaseScoreCircle(std::int32_t points) {
    if (ScoreCircle == nullptr || ParentForScorScript == nullptr) return;
    ScoreCircleScript& floating = CircleParts::copyScoreCircle(*ScoreCircle, *ParentForScorScript);
    const bool atHoldPoint = note_.lineDuration != 0 && localExploringCircle != nullptr;
    floating.node().setWorldPosition(atHoldPoint ? localExploringCircle->node().worldPosition()
                                                 : node().worldPosition());
    floating.node().scale = node().worldScale();
    floating.showPoints(points);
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
    leaveField();
    destroyProgressLabel();
    releaseExploringCircle(false);
    node().destroy();
}

void CircleScript::forget(const Component& view) {
    if (localExploringCircle != nullptr && &view == localExploringCircle) localExploringCircle = nullptr;
    if (localProgressCircleScript != nullptr && &view == localProgressCircleScript) localProgressCircleScript = nullptr;
}

// ---- size pulse ----

void CircleScript::changeSizeEvent(EventData& payload) {
    auto* size = dynamic_cast<ChangeSizeEventData*>(&payload);
    if (size == nullptr) return;
    note_.pulse.start(size->ratio, audioPitch(), SizeUtils::getCircleScale());
    showPulse();
}

// ---- helpers ----

float CircleScript::audioPitch() const {
    return pace != nullptr ? pace->songPitch() : 1.0F;
}

double CircleScript::holdSecondsAt(double fieldTime) const { return fieldTime / 1000.0 / audioPitch(); }

// The field clock, so that a hold pays by the song however the frames fall.
double CircleScript::holdClock() const {
    return pace != nullptr ? holdSecondsAt(pace->fieldTime()) : 0.0;
}

}  // namespace beatfall
