#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Vec2.h"
#include "engine/audio/AudioSource.h"
#include "level/rules/FieldGeometry.h"

namespace beatfall {

class AudioClip;
class CameraScript;
class CircleScript;
class Node;
struct Note;
class StarterCircleCanvasScript;
class TutorialBackgroundScript;

// One lane button at the bottom of the play field. Each frame it reads the touches itself: a finger that comes
// down while a note circle overlaps the button hits the circle, one that comes down on an empty lane is an error,
// a finger kept on the lane keeps held notes going and lifting it ends them. In the tutorial it also stops the
// song before the first tap note and the first held note and shows a hint until the player taps.
class BottomButttonScript : public Component {
public:
    // A hit scores 2 while the circle's reference point is higher than the line across the buttons plus this
    // share of the top cell.
    static constexpr float kEarlyHitShareOfTopCell = FieldGeometry::kEarlyHitShareOfTopCell;
    // A fixed world height inside the button row: a circle at or below it triggers its tutorial hint.
    static constexpr float kHintTriggerY = -2.77F;
    static constexpr double kHintLimitSeconds = 1.0;
    // Widths of the highlight and error images in interface units (320 across the screen).
    static constexpr float kImageWidthMedium = 53.333332F;
    static constexpr float kImageWidthHard = 64.0F;
    static constexpr float kInterfaceWidth = 320.0F;

    explicit BottomButttonScript(std::int32_t positionFromRight = 1) : positionNumberFromRight(positionFromRight) {}
    ~BottomButttonScript() override;

    void start() override;
    void update() override;
    // A hint shown by a button of a screen that goes away does not outlive it.
    void onDestroy() override;

    // True when the screen position (pixels) lies on a collider tagged "Button" + positionNumberFromRight.
    bool isInside(Vec2 screenPosition) const;
    // Ends the first second of a hint, in which taps do not answer it.
    void finishWatingHint();
    // False once the button removed itself because its lane does not exist on this difficulty.
    bool isLaneInUse() const { return laneInUse_; }

    // A short burst of noise, made once in memory and shared by every button.
    static std::shared_ptr<const AudioClip> noiseClip();

    // ---- bound by the screen layout ----
    std::int32_t positionNumberFromRight;
    CameraScript* cameraScript = nullptr;
    Node* collider = nullptr;       // the node whose collider is tagged "Button<n>"; this button's node if unset
    Node* selectedImage = nullptr;  // UI image: shown while a finger is on the lane
    Node* errorImage = nullptr;     // UI image: sized and placed like the highlight
    Node* spriteRenderer = nullptr;
    StarterCircleCanvasScript* starterCircle = nullptr;  // while it shows, an empty-lane tap is no error
    TutorialBackgroundScript* tutorialBackgroundScript = nullptr;
    // Made at start from the engine's mixer when the layout gave none.
    std::unique_ptr<AudioSource> noiseAudioSourcce;

    // ---- state ----
    // Circles hit here whose hold may still be running, by node id (a circle removed from the field is forgotten),
    // in the order they were hit.
    std::vector<std::uint64_t> hittedCircle;
    bool isPressing = false;

    // ---- class-wide tutorial state, kept in the game context for the life of the run ----
    struct TutorialState {
        bool isFirstTutorialPassed = false;     // the tap-note hint has been answered
        bool isSecondTutorialPassed = false;    // the held-note hint has been answered
        bool isShowingHint = false;             // a hint is on screen and the song is stopped
        bool isWatingForHintLimitTime = false;  // the first second of a hint
        const BottomButttonScript* hintShownBy = nullptr;
    };
    static TutorialState& tutorialState();
    // Back to a fresh run: both hints unanswered, none showing.
    static void resetTutorialState();

private:
    Node& colliderNode() const;
    // The touches this lane answers to: the controller's driver's while a replay is watched, else the player's.
    const Input& laneInput() const;
    void fitToLane();
    void publishLaneKeys();
    void fitImage(Node* image) const;
    bool isTutorial() const;
    bool tutorialUnanswered(const CircleScript& circle) const;
    void showHintIfDue();
    void showHint(bool heldNote);
    // What the frame's touches on this lane came to.
    struct LaneTouches {
        bool anyInside = false;
        bool stillDown = false;               // a finger is on the lane after this frame
        double liftedAt = Input::kUnstamped;  // when the last finger that lifted here lifted
    };
    // Returns false when the rest of the frame's work must stop (an unanswered tutorial hint).
    bool handleTouches(LaneTouches& lane);
    // A finger came down on the circle at field time `pressedAt`; false when an unanswered tutorial hint stops the
    // frame.
    bool hitCircle(CircleScript& circle, double pressedAt);
    void answerHint(const CircleScript& circle);
    void reportEmptyTap(Vec2 screenPosition);
    void timeHoldRelease(const LaneTouches& lane);
    void endHolds(bool anyTouchInside);
    void forgetDeadCircles();
    // Drops the held circles for which `forget` is true, keeping the list and its index together.
    template <class Forget>
    void forgetHits(const Forget& forget);
    // A circle this button holds, or null once it has left the field.
    CircleScript* heldCircle(std::uint64_t nodeId) const;
    void setPressing(bool pressing);
    // The circles whose hit boxes overlap the button, each once; valid until the next call.
    const std::vector<CircleScript*>& circlesOnButton() const;
    // The circles whose hit boxes overlapped the button at a field time; valid until the next call.
    const std::vector<CircleScript*>& circlesOnButtonAt(double fieldTime) const;

    bool laneInUse_ = true;
    bool started_ = false;
    // Reused every frame, so that a frame allocates nothing once warmed up.
    mutable std::vector<CircleScript*> circlesOnButton_;
    mutable std::vector<Note*> notesOnButton_;
    mutable std::vector<CircleScript*> pressedCircles_;
};

}  // namespace beatfall
