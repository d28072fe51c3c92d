#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vec2.h"
#include "level/HeldViewOwner.h"
#include "level/rules/Note.h"

namespace beatfall {

class CircleHost;
class CircleRoll;
class EventData;
class ExploringCircleScript;
class Node;
class PlayPace;
class PlaySession;
class ProgressCircleScript;

// The view of one falling note. The play controller takes it from its pool, places it above a lane, gives it a hold
// length and starts it; from then on it moves its note (the rules' record: position, hold, state, pulse) down the
// field, takes its lane's colour, draws the hold trail, is hit by the lane buttons, has the play session pay each
// hit and shows the points it was paid,
// reports itself when its note falls past the buttons unhit and goes back to the pool once it is far below the
// screen. Its node, the circle's reference point, shows the note where it is and as big as its pulse.
//
// The drawn circle lies 0.864 below the reference point.
class CircleScript : public Component, public HeldViewOwner {
public:
    using State = Note::State;

    static constexpr float kHitBoxWidth = Note::kHitBoxWidth;
    // The hold trail's drawn width in world units, whatever the circle's pulse.
    static constexpr float kTrailWidth = 0.2F;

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
    // The hold clock at a field time: seconds of game time as the song plays them, which hold ticks count in.
    double holdSecondsAt(double fieldTime) const;

    // Trail length in world units: how far the circle falls while its hold lasts (set by circleWillStarted).
    float lineLength() const { return note_.holdLength; }
    // The note this circle shows: the rules' record of it.
    Note& note() { return note_; }
    const Note& note() const { return note_; }
    // A hold point or progress label of this circle is being destroyed (by its own timer or by the field being
    // cleared): forget it.
    void forget(const Component& view) override;

    // ---- the play around it, bound by the play controller (CameraScript::bindCircle); without a pace the circle
    // stands ----
    const PlayPace* pace = nullptr;
    CircleHost* host = nullptr;
    // The play's rules, which pay every hit (a tap, a hold's collected points) whether or not its label is shown.
    std::shared_ptr<PlaySession> session;

    // ---- scene references, bound by CircleFactory ----
    std::shared_ptr<CircleRoll> liveCircles;  // where the screen finds this circle by its node id
    Node* colider = nullptr;                   // carries the hit box (tag "Circle"): the circle's own node
    Node* spriteRenderer = nullptr;            // the circle's own picture
    Node* overlayCircle = nullptr;             // highlight over the default circle
    Node* border = nullptr;                    // outline of held circles
    Node* lr = nullptr;                        // the hold trail (a two-point line)
    ExploringCircleScript* generalExploringCircle = nullptr;      // template of the hold point
    ProgressCircleScript* generalProgressCircleScript = nullptr;  // template of the progress label
    Node* ScoreCircle = nullptr;                                  // template of the floating score
    Node* ScoreCircleSprite = nullptr;                            // its picture
    Node* ParentForScorScript = nullptr;                          // parent of every floating score

    // The camera's view in world space, taken once when the circle is made.
    Rect planes;

    // ---- view state (the note's own state is in note()) ----
    ExploringCircleScript* localExploringCircle = nullptr;
    ProgressCircleScript* localProgressCircleScript = nullptr;
    bool hasCustomCircle = false;
    bool isSynchedColor = false;
    std::int32_t time = 0;  // recording mode: the note's moment in ms

private:
    void takeViewPlanes();
    void joinField();
    void leaveField();
    void synchColor();
    void fall();
    void showPulse();
    void drawTrail();
    void followProgressLabel();
    void disableIfOutCamera();
    void recycle();
    void showHitBox();
    void createLocalExploringCircle();
    // The session pays a hit worth mscore in its step; returns the points paid.
    std::int32_t payHit(std::int32_t mscore);
    void createAndReleaseScoreCircle(std::int32_t points);
    void destroyProgressLabel();
    void hideTrail();
    float audioPitch() const;
    double holdClock() const;

    void releaseExploringCircle(bool decreaseSize);

    Note note_;
    bool hasViewPlanes_ = false;
    Color laneColor_ = Color::white();
};

}  // namespace beatfall
