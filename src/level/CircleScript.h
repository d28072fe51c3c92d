#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vec2.h"

namespace beatfall {

class Animator;
class LiveCircles;
class CameraScript;
class EventData;
class ExploringCircleScript;
class Node;
class ProgressCircleScript;

// One falling note. The play controller takes it from its pool, places it above a lane, gives it a hold length
// and starts it; from then on it falls by itself, takes its lane's colour, draws its hold trail, pulses with the
// music, is hit by the lane buttons, shows the points it earned, reports itself when it falls past the buttons
// unhit and goes back to the pool once it is far below the screen.
//
// The node carrying this script is the circle's reference point; its drawn circle lies 0.864 below it.
class CircleScript : public Component {
public:
    enum class State : std::int32_t { NotHited = 0, Hited = 1, Hitting = 2, FinishHitting = 3 };

    static constexpr float kHitBoxWidth = 0.2F;
    static constexpr float kHoldTickSeconds = 0.3F;
    static constexpr float kRecycleBelowY = -10.0F;
    static constexpr float kFallFloorY = -500.0F;
    static constexpr std::int32_t kProgressScoreFactor = 13;

    ~CircleScript() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Prepares a new fall; the controller has set the position and lineDuration.
    void circleWillStarted();
    // A lane button hit this circle, worth mScore (1 or 2).
    void startHitting(std::int32_t mScore);
    // The finger left a held note: the hold ends with its points shown.
    void endHitting();
    // Ends the hold trail; with showLineScore the points collected by the hold are shown and counted.
    void stopContinuesParticle(bool showLineScore);
    // Applies the player's circle skin; called once when the circle is made.
    void setCustomSprite();
    // Removes the circle with its progress label and hold point (the field is being cleared).
    void DestroyMe();
    // Handler of "changeSizeEvent": a short size pulse, registered while the circle is active.
    void changeSizeEvent(EventData& payload);

    // Trail length in world units: how far the circle falls while its hold lasts (set by circleWillStarted).
    float lineLength() const { return lineLength_; }
    // A hold point or progress label of this circle is being destroyed (by its own timer or by the field being
    // cleared): forget it.
    void forget(const ExploringCircleScript* exploringCircle);
    void forget(const ProgressCircleScript* progressCircle);

    // ---- scene references, bound by CircleFactory ----
    CameraScript* cameraScript = nullptr;
    std::shared_ptr<LiveCircles> liveCircles;  // where the screen finds this circle by its node id
    Node* colider = nullptr;                   // carries the hit box (tag "Circle"): the circle's own node
    Node* spriteRenderer = nullptr;            // the circle's own picture
    Node* overlayCircle = nullptr;             // highlight over the default circle
    Node* border = nullptr;                    // outline of held circles
    Node* lr = nullptr;                        // the hold trail (a two-point line)
    Animator* anim = nullptr;                  // plays the size pulse
    ExploringCircleScript* generalExploringCircle = nullptr;      // template of the hold point
    ProgressCircleScript* generalProgressCircleScript = nullptr;  // template of the progress label
    Node* ScoreCircle = nullptr;                                  // template of the floating score
    Node* ScoreCircleSprite = nullptr;                            // its picture
    Node* ParentForScorScript = nullptr;                          // parent of every floating score

    // The camera's view in world space, taken once when the circle is made.
    Rect planes;

    // ---- state ----
    bool isStarted = false;
    float lineDuration = 0;    // song seconds; 0 for a tap note
    std::int32_t percent = 0;  // progress mark (20, 40, 60, 80) or 0
    State state = State::NotHited;
    std::int32_t score = 0;
    std::int32_t lineScore = 0;
    double lastTime = 0;  // game seconds of the last hold tick
    ExploringCircleScript* localExploringCircle = nullptr;
    Vec2 localExploringCirclePosition;
    ProgressCircleScript* localProgressCircleScript = nullptr;
    bool hasCustomCircle = false;
    bool isSynchedColor = false;
    std::vector<Keyframe> keys;
    AnimationCurve curve;
    std::int32_t time = 0;  // recording mode: the note's moment in ms

private:
    void takeViewPlanes();
    void synchColor();
    void fall();
    void drawTrail();
    void followProgressLabel();
    void disableIfOutCamera();
    void recycle();
    void resetHitBox();
    void createLocalExploringCircle();
    void createAndReleaseScoreCircle(std::int32_t mscore);
    void destroyProgressLabel();
    void hideTrail();
    float audioPitch() const;
    double gameTime() const;
    bool hasLeftViewBelow(const Rect& hitBox) const;

    void releaseExploringCircle(bool decreaseSize);

    float lineLength_ = 0;
    bool isHoldBegun_ = false;
    bool hasViewPlanes_ = false;
    Color laneColor_ = Color::white();
};

}  // namespace beatfall
