#include "level/BottomButttonScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/runtime/Engine.h"
#include "game/EnginePlayerSettings.h"
#include "game/GameContext.h"
#include "level/CameraScript.h"
#include "level/CircleScript.h"
#include "level/LiveCircles.h"
#include "level/SizeUtils.h"
#include "level/StarterCircleCanvasScript.h"
#include "level/TutorialBackgroundScript.h"

namespace beatfall {

namespace {

constexpr int kNoiseSampleRate = 44100;
constexpr double kNoiseSeconds = 0.1;
constexpr float kNoiseLoudness = 0.35F;

}  // namespace

BottomButttonScript::~BottomButttonScript() = default;

BottomButttonScript::TutorialState& BottomButttonScript::tutorialState() {
    return GameContext::current().state<TutorialState>();
}

void BottomButttonScript::resetTutorialState() { tutorialState() = TutorialState{}; }

void BottomButttonScript::onDestroy() {
    if (laneInUse_ && started_) engine().keyPoints().clear();
    if (tutorialState().hintShownBy != this) return;
    tutorialState().isShowingHint = false;
    tutorialState().isWatingForHintLimitTime = false;
    tutorialState().hintShownBy = nullptr;
}

std::shared_ptr<const AudioClip> BottomButttonScript::noiseClip() {
    static const std::shared_ptr<const AudioClip> clip = [] {
        const auto frames = static_cast<std::size_t>(kNoiseSampleRate * kNoiseSeconds);
        std::vector<float> samples(frames);
        // A fixed generator: the same soft burst on every run, no shared random source disturbed.
        std::uint32_t state = 0x9E3779B9U;
        for (std::size_t i = 0; i < frames; ++i) {
            state = state * 1664525U + 1013904223U;
            float white = static_cast<float>(state >> 8) / static_cast<float>(1U << 24) * 2.0F - 1.0F;
            float fade = 1.0F - static_cast<float>(i) / static_cast<float>(frames);
            samples[i] = white * kNoiseLoudness * fade;
        }
        return std::make_shared<const AudioClip>("laneNoise", 1, kNoiseSampleRate, std::move(samples));
    }();
    return clip;
}

Node& BottomButttonScript::colliderNode() const { return collider != nullptr ? *collider : node(); }

bool BottomButttonScript::isTutorial() const { return CameraScript::getIsTutorial(); }

void BottomButttonScript::start() {
    const int lanes = SizeUtils::getLaneCount();
    if (positionNumberFromRight > lanes) {
        laneInUse_ = false;
        // The images stay (hidden): the controller may hold the error image as the lane's miss flash.
        for (Node* image : {selectedImage, errorImage}) {
            if (image != nullptr) image->setActive(false);
        }
        node().destroy();
        return;
    }
    fitToLane();
    if (positionNumberFromRight == 1) publishLaneKeys();
    started_ = true;
    if (!noiseAudioSourcce) noiseAudioSourcce = engine().mixer().createSource();
    if (!noiseAudioSourcce->clip()) noiseAudioSourcce->setClip(noiseClip());
    noiseAudioSourcce->stop();
}

// Lets a keyboard play the lanes in use: each lane key held is a finger on its lane's centre. The rightmost
// button, in use at every lane count, publishes for the row, so a bad setting is reported once.
void BottomButttonScript::publishLaneKeys() {
    std::vector<Vec2> centres;
    for (int n = SizeUtils::getLaneCount(); n >= 1; --n) centres.push_back(SizeUtils::getBottomButtonCenter(n));
    EnginePlayerSettings::of(engine()).laneKeys().publish(centres, engine().keyPoints());
}

void BottomButttonScript::fitToLane() {
    node().scale = SizeUtils::getBottomBottonSize();
    node().setWorldPosition(SizeUtils::getBottomButtonCenter(positionNumberFromRight));
    const int lanes = SizeUtils::getLaneCount();
    if (lanes == 4) return;  // the screen's images are drawn for four lanes
    const float width = lanes == 6 ? kImageWidthMedium : kImageWidthHard;
    for (Node* image : {selectedImage, errorImage}) {
        if (image == nullptr) continue;
        if (image->sprite) image->sprite->size.x = width;
        fitImage(image);
    }
}

// Moves a UI image horizontally onto the button's centre, whatever the image's parents measure in.
void BottomButttonScript::fitImage(Node* image) const {
    Engine& game = engine();
    Vec2 screen = game.camera().worldToScreen(node().worldPosition());
    Vec2 canvasPoint = game.canvas().screenToCanvas(screen);
    Vec2 imageOnCanvas = game.canvas().positionOf(*image);
    Vec2 parentScale = image->parent() != nullptr ? image->parent()->worldScale() : Vec2{1, 1};
    if (parentScale.x != 0) image->position.x += (canvasPoint.x - imageOnCanvas.x) / parentScale.x;
}

void BottomButttonScript::update() {
    if (!laneInUse_) return;
    if (!isTutorial() && cameraScript != nullptr && cameraScript->isHalted()) {
        setPressing(false);
        return;
    }
    showHintIfDue();

    LaneTouches lane;
    if (!handleTouches(lane)) return;
    timeHoldRelease(lane);
    endHolds(lane.anyInside);
    if (!lane.anyInside && isPressing) setPressing(false);
}

// The circles whose notes are over this lane's button, as the field has them.
const std::vector<CircleScript*>& BottomButttonScript::circlesOnButton() const {
    circlesOnButton_.clear();
    if (cameraScript == nullptr) return circlesOnButton_;
    const Rect area = SizeUtils::geometry().buttonArea(positionNumberFromRight);
    cameraScript->liveCircles()->circlesOverlapping(area, notesOnButton_, circlesOnButton_);
    return circlesOnButton_;
}

const std::vector<CircleScript*>& BottomButttonScript::circlesOnButtonAt(double fieldTime) const {
    pressedCircles_.clear();
    if (cameraScript == nullptr) return pressedCircles_;
    const Rect area = SizeUtils::geometry().buttonArea(positionNumberFromRight);
    cameraScript->liveCircles()->circlesOverlappingAt(area, fieldTime, notesOnButton_, pressedCircles_);
    return pressedCircles_;
}

bool BottomButttonScript::tutorialUnanswered(const CircleScript& circle) const {
    return circle.note().lineDuration != 0 ? !tutorialState().isSecondTutorialPassed
                                           : !tutorialState().isFirstTutorialPassed;
}

void BottomButttonScript::showHintIfDue() {
    if (tutorialState().isShowingHint || !isTutorial() ||
        (tutorialState().isFirstTutorialPassed && tutorialState().isSecondTutorialPassed))
        return;
    for (CircleScript* circle : circlesOnButton()) {
        if (tutorialUnanswered(*circle) && circle->note().position.y <= kHintTriggerY) {
            showHint(circle->note().lineDuration != 0);
            return;
        }
    }
}

void BottomButttonScript::showHint(bool heldNote) {
    if (tutorialBackgroundScript != nullptr) {
        if (heldNote) {
            tutorialBackgroundScript->showSecondHint();
        } else {
            tutorialBackgroundScript->showFirstHint();
        }
    }
    if (cameraScript != nullptr) cameraScript->pause();
    tutorialState().isShowingHint = true;
    tutorialState().isWatingForHintLimitTime = true;
    tutorialState().hintShownBy = this;
    startSequence([](BottomButttonScript* self) -> Sequence {
        co_await wait(kHintLimitSeconds);
        self->finishWatingHint();
    }(this));
}

void BottomButttonScript::finishWatingHint() { tutorialState().isWatingForHintLimitTime = false; }

const Input& BottomButttonScript::laneInput() const {
    return cameraScript != nullptr ? cameraScript->laneInput() : engine().input();
}

// The button's area is the lane's in the field geometry (its collider, tagged "Button<n>", covers the same box).
bool BottomButttonScript::isInside(Vec2 screenPosition) const {
    const Vec2 world = engine().camera().screenToWorld(screenPosition);
    return SizeUtils::geometry().buttonArea(positionNumberFromRight).contains(world);
}

// The circles on the button now are found once a frame, not once a finger: every finger on the lane touches all of
// them. A finger that comes down hits the circles that were on the button when it came down, each judged by its
// height then, however long the frame was.
bool BottomButttonScript::handleTouches(LaneTouches& lane) {
    bool foundOnButton = false;
    for (const Touch& touch : laneInput().touches()) {
        if (!isInside(touch.position)) continue;
        lane.anyInside = true;
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            lane.liftedAt = std::isnan(lane.liftedAt) ? touch.time : std::max(lane.liftedAt, touch.time);
            if (cameraScript != nullptr) {
                cameraScript->recordLane(Replay::EventKind::Lift, positionNumberFromRight,
                                         cameraScript->fieldTimeAt(touch.time));
            }
        } else {
            lane.stillDown = true;
        }
        if (!foundOnButton) circlesOnButton();
        foundOnButton = true;
        if (touch.phase == TouchPhase::Began) {
            const double pressedAt = cameraScript != nullptr ? cameraScript->fieldTimeAt(touch.time) : 0;
            if (cameraScript != nullptr) cameraScript->recordLane(Replay::EventKind::Press, positionNumberFromRight, pressedAt);
            const std::vector<CircleScript*>& pressed = circlesOnButtonAt(pressedAt);
            for (CircleScript* circle : pressed) {
                if (!hitCircle(*circle, pressedAt)) return false;
            }
            if (pressed.empty()) reportEmptyTap(touch.position);
        }
        setPressing(true);
    }
    return true;
}

bool BottomButttonScript::hitCircle(CircleScript& circle, double pressedAt) {
    if (isTutorial()) {
        if (tutorialState().isShowingHint && !tutorialState().isWatingForHintLimitTime) answerHint(circle);
        if (tutorialUnanswered(circle)) return false;
    }
    const bool wasFree = circle.note().state == CircleScript::State::NotHited;
    circle.startHitting(SizeUtils::geometry().hitPointsAt(circle.note().yAt(pressedAt)));
    if (wasFree && circle.note().state != CircleScript::State::NotHited) {
        Note& note = circle.note();
        note.hitAt = pressedAt;
        if (cameraScript != nullptr) cameraScript->hitTiming()->record(note.hitAt - note.momentAt);
    }
    // The note knows which button holds it, so a hit finds in constant time whether it is held already.
    if (circle.note().heldByLane != positionNumberFromRight) {
        circle.note().heldByLane = positionNumberFromRight;
        hittedCircle.push_back(circle.node().id());
    }
    return true;
}

void BottomButttonScript::answerHint(const CircleScript& circle) {
    if (cameraScript != nullptr) cameraScript->onResumeClick();
    if (tutorialBackgroundScript != nullptr) tutorialBackgroundScript->hide();
    if (circle.note().lineDuration == 0) {
        tutorialState().isFirstTutorialPassed = true;
    } else {
        tutorialState().isSecondTutorialPassed = true;
    }
    tutorialState().isShowingHint = false;
    tutorialState().hintShownBy = nullptr;
}

void BottomButttonScript::reportEmptyTap(Vec2 screenPosition) {
    const StarterCircleCanvasScript* starter =
        starterCircle != nullptr ? starterCircle
                                 : (cameraScript != nullptr ? cameraScript->StarterCircleScript : nullptr);
    const bool starterShows = starter != nullptr && starter->isShowing();
    if (!starterShows && cameraScript != nullptr) {
        cameraScript->createAndReleaseNegetiveScore(0, engine().camera().screenToWorld(screenPosition));
    }
    if (noiseAudioSourcce) {
        noiseAudioSourcce->stop();
        noiseAudioSourcce->play();
    }
}

// The holds of this lane pay no tick past the moment its last finger lifted, though they end in a later frame; a
// finger back on the lane holds them on.
void BottomButttonScript::timeHoldRelease(const LaneTouches& lane) {
    if (hittedCircle.empty() || cameraScript == nullptr || (!lane.stillDown && std::isnan(lane.liftedAt))) return;
    for (std::uint64_t id : hittedCircle) {
        CircleScript* circle = heldCircle(id);
        if (circle == nullptr) continue;
        Note& note = circle->note();
        if (lane.stillDown) {
            note.holdReleasedAt = Note::kNotFalling;
        } else if (std::isnan(note.holdReleasedAt)) {
            note.holdReleasedAt = circle->holdSecondsAt(cameraScript->fieldTimeAt(lane.liftedAt));
        }
    }
}

// A held circle goes on while a finger is on the lane and its note is still over the button; each is looked at
// once, so a frame costs as much as the circles held.
void BottomButttonScript::endHolds(bool anyTouchInside) {
    if (hittedCircle.empty()) return;
    forgetDeadCircles();
    if (laneInput().touchCount() == 0) {
        for (std::uint64_t id : hittedCircle) heldCircle(id)->stopContinuesParticle(true);
        forgetHits([](std::uint64_t) { return true; });
        return;
    }
    // The circles touched this frame are those on the button, when a finger is on it. While they are at least as
    // many as the circles held, no hold ends this frame (as the lanes have always played).
    const Rect area = SizeUtils::geometry().buttonArea(positionNumberFromRight);
    if (anyTouchInside && circlesOnButton_.size() >= hittedCircle.size()) return;
    forgetHits([&](std::uint64_t id) {
        CircleScript* circle = heldCircle(id);
        if (anyTouchInside && circle->note().hitBox().overlaps(area)) return false;
        circle->stopContinuesParticle(true);
        return true;
    });
}

CircleScript* BottomButttonScript::heldCircle(std::uint64_t nodeId) const {
    return cameraScript != nullptr ? cameraScript->liveCircles()->find(nodeId) : nullptr;
}

// Circles removed from the field (a cleared field destroys them) leave the list without being called, and so do
// circles back in play as new notes since they were hit (a hit circle is never NotHited until recycled).
void BottomButttonScript::forgetDeadCircles() {
    forgetHits([&](std::uint64_t id) {
        const CircleScript* circle = heldCircle(id);
        return circle == nullptr || circle->note().state == CircleScript::State::NotHited;
    });
}

template <class Forget>
void BottomButttonScript::forgetHits(const Forget& forget) {
    std::erase_if(hittedCircle, [&](std::uint64_t id) {
        if (!forget(id)) return false;
        if (CircleScript* circle = heldCircle(id);
            circle != nullptr && circle->note().heldByLane == positionNumberFromRight) {
            circle->note().heldByLane = 0;
        }
        return true;
    });
}

void BottomButttonScript::setPressing(bool pressing) {
    if (selectedImage != nullptr && selectedImage->activeSelf() != pressing) selectedImage->setActive(pressing);
    isPressing = pressing;
}

}  // namespace beatfall
