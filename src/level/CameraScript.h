#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vec2.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLoad.h"
#include "engine/audio/AudioSource.h"
#include "game/PlayRequest.h"
#include "level/CircleFactory.h"
#include "level/CircleHost.h"
#include "level/PlayPace.h"
#include "level/rules/BeatScheduler.h"
#include "level/rules/Difficulty.h"
#include "level/rules/LaneChooser.h"
#include "level/rules/MusicItem.h"
#include "level/rules/ProgressMarks.h"
#include "level/rules/StepFlow.h"
#include "play/rules/JudgedHitTiming.h"
#include "play/rules/PlayControl.h"
#include "play/rules/ReplayRecorder.h"

namespace beatfall {

class Animator;
class BoosterFlow;
class ChangeColorEventData;
class CircleScript;
class EndOfPlayFlow;
class EventData;
class FailureFlow;
class HeartPanelFlow;
class Input;
class Node;
class PauseFlow;
class PlayAnalytics;
class PlayScreenHooks;
class Random;
class LiveCircles;
class Mixer;
class PlayDriver;
class PlaySession;
class StarterCircleCanvasScript;

// The play controller of the play screen. Its class-wide part holds the level to play between screens (kept in the
// game context): whoever opens the play screen calls setMusicData just before loading it. Its instance reads the
// song clock, asks the beat scheduler what is due and turns it into falling circles, pulses and colour changes,
// carries the play from step to step and tells the play session of every error; the session decides what each
// means and the views around the field show it.
class CameraScript : public Component, public PlayControl, public PlayPace, public CircleHost {
public:
    // ---- class-wide state, kept across screens ----
    static void setMusicData(const MusicItem& musicItem, std::string leaderboardId, std::int64_t msl,
                             std::shared_ptr<const AudioClip> audioClip, bool isTutorial, Difficulty difficulty);
    // The whole request the play screen was opened with (the restart opens it again), kept in CurrentPlay.
    static void setPlayRequest(const PlayRequest& request);
    static const PlayRequest& currentPlay();
    static void unloadData();
    static MusicItem& getCurrentMusicItem();
    static const std::string& getCurrentLeaderboardId();
    static std::int64_t getMsl();
    static bool getIsTutorial();
    static std::shared_ptr<const AudioClip> getCurrentAudioClip();
    // Lane number counted from the right (1 = rightmost) of a world position; 0 over no button.
    static int getColumnNumByPosiyionFromRight(Vec2 position);

    // x of the lane centres, left to right; built when the play screen starts.
    static std::vector<float>& randomLevels();

    static constexpr std::int32_t kNoMoreEntries = MomentCursor::kNoMoreEntries;
    static constexpr float kStartSpeed = StepFlow::kStartSpeed;
    static constexpr double kStepEndWaitSeconds = StepFlow::kStepEndWaitSeconds;

    // ---- component ----
    CameraScript();
    ~CameraScript() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    // ---- operations used by other parts of the screen ----
    void onPlayButtonClick() override;
    // One miss at a world position: a circle that left the view unhit, or a tap on an empty lane. The score
    // argument has no effect.
    void createAndReleaseNegetiveScore(int score, Vec2 position);
    // Puts a circle at the back of the pool; circles that leave the screen do this themselves.
    void deactiveCircle(CircleScript* circle);
    // Removes every circle, hold point and score circle on screen.
    void clearInPageCircle() override;
    // Hides the node after `seconds` of game time.
    Sequence disactiveAfter(double seconds, Node* object);
    // Handler of "changeColorEvent".
    void changeColorEvent(EventData& payload);
    // Halts the play without a dialog: paused, audio held, turntable stopped; and the way back.
    void pause() override;
    void resumePlay() override;
    // The pause dialog's resume: in the tutorial the play goes on at once, otherwise after the count-down.
    void onResumeClick() override;
    // Only the failure dialog's resume counts down this way: the replay writes the resume down.
    void startResumeCountdown() override;
    Sequence showCounterAndResume();
    // Between steps, when the final prompt waits for the play button.
    bool isAtFinalPrompt() const override { return isLevelEnded && isShowingFinalPrompt; }
    bool mayPause() const override { return !isPaused && !isLevelEnded; }
    bool isHalted() const override { return isPaused; }
    // The pace the field's views read (PlayPace).
    float fallSpeed() const override { return speed; }
    float songPitch() const override;
    // In chart-recording mode (isTesting), one line of the recorded hit times, each followed by a comma.
    void logRecordedHits() const override;
    bool hasStarted() const override { return isStarted; }

    // ---- the loop's parts, public for the screen's other scripts and for tests ----
    void resetGameDataForCurrentLevel();
    Sequence startNextStepWithDelay();
    CircleScript* createOrRuseCircle();
    // Binds a circle made from the template to this play: its pace, this controller as its host, the session.
    void bindCircle(CircleScript& circle);
    // What a circle reports (CircleHost).
    void circleMissed(Vec2 position) override { createAndReleaseNegetiveScore(0, position); }
    void circleDone(CircleScript& circle) override { deactiveCircle(&circle); }
    void circleHitAtMoment(std::int32_t moment) override;
    int laneAt(Vec2 position) const override { return getColumnNumByPosiyionFromRight(position); }
    float getRandXPos(std::int32_t t);
    float getNextNotRepeatedRand(float x);
    // The lane of the last choice: its clock time and lane x.
    std::int32_t lastCircleTime() const { return lanes_.lastCircleTime; }
    float lastCircleXPosition() const { return lanes_.lastCircleXPosition; }
    // The clock of this frame: ms of song time (see readClock).
    std::int32_t readClock() const;
    // Fast play's clock is in force: the silent song's position times fastMusicScale, with or without the jingle.
    bool isFastPlayClock() const { return isFastBoosterEnabled && fastMusicScale > 0; }
    // The song clock of a product of seconds and 1000: truncated, +infinity (and NaN) as INT32_MIN, finite
    // values beyond 32 bits saturated.
    static std::int32_t toClockMillis(double milliseconds);

    // The field clock: milliseconds that the circles fall by. While the song plays it moves with the song clock
    // exactly (so a stall, a slow frame or a resume never leaves picture and music apart); while no song moves and
    // the play goes on (between steps, before the play button) it moves by game time at the song's pitch; while
    // the play is paused it stands still. It never runs backwards, even when a step starts the song again.
    double fieldTime() const override { return field_.now; }
    double previousFieldTime() const override { return field_.previous; }
    // The field time at an instant of the input clock (a press, a lift): where it fell between this frame's reading
    // of the clock and the last one, never outside them.
    double fieldTimeAt(double instant) const;
    // The field time of a song clock time of this frame.
    double fieldTimeOfClock(std::int32_t clock) const { return field_.now + (clock - field_.song); }

    // A circle was released: its circle, lane x, its entry's moment, for a held circle the moment its hold ends
    // (else 0), and the clock of the frame that released it (a frame late at most; the second pair of an equal
    // entry on hard one more). Lets a player that is not a person follow the chart; unset in play.
    struct Release {
        CircleScript* circle;
        float x;
        std::int32_t moment;
        std::int32_t holdEnd;
        std::int32_t releasedAt;
    };
    std::function<void(const Release&)> circleReleased;

    // The rules of this play: allowance, score, rewards, failures. Made at start when the layout gave none.
    PlaySession& session();
    std::shared_ptr<PlaySession> sharedSession();
    void useSession(std::shared_ptr<PlaySession> session) { session_ = std::move(session); }
    const BeatScheduler& scheduler() const { return scheduler_; }
    // The replay of this play, written down as it goes: its settings from the start, every press, lift and
    // choice on the song clock of its step.
    ReplayRecorder& replayRecorder() { return recorder_; }
    // A lane's press or lift at a field time of this frame, written into the replay on the song clock.
    void recordLane(Replay::EventKind kind, int laneFromRight, double fieldTime);
    void recordChoice(Replay::ChoiceKind kind);
    // The song clock of a field time of this frame (the inverse of fieldTimeOfClock).
    double clockOfFieldTime(double fieldTime) const { return fieldTime - field_.now + field_.song; }
    // The circles of this screen that are alive, by node id.
    const std::shared_ptr<LiveCircles>& liveCircles() const { return liveCircles_; }
    // How early or late each hit was, as the lane buttons judged it; the hit-timing bar reads it.
    const std::shared_ptr<JudgedHitTiming>& hitTiming() const { return hitTiming_; }

    // ---- scene parts, bound by the layout (each may be absent) ----
    // The mixer the song plays on when it is not the engine's (a watch steps its own); declared before the sources
    // so that it outlives them.
    std::shared_ptr<Mixer> songMixer;
    // A watched replay drives the play in place of the player's lane touches; null in a play.
    PlayDriver* driver = nullptr;
    // The touches the lane buttons answer to: the driver's, else the player's.
    const Input& laneInput();
    std::unique_ptr<AudioSource> audioSource;
    std::unique_ptr<AudioSource> fastMusicAudioSource;
    // The built-in resource of the fast-play jingle, loaded when fast play starts on a jingle player without a clip.
    std::string fastPlayJingle;
    // The hand-overs to the parts around the play; a null one is skipped.
    PlayScreenHooks* screenHooks = nullptr;
    PauseFlow* pauseFlow = nullptr;
    FailureFlow* failureFlow = nullptr;
    EndOfPlayFlow* endOfPlayFlow = nullptr;
    BoosterFlow* boosterFlow = nullptr;
    HeartPanelFlow* heartPanelFlow = nullptr;
    PlayAnalytics* analytics = nullptr;
    CircleFactory::Template circle;  // the circle template the pool copies
    Node* lines = nullptr;           // the lane images in force, coloured by the palette
    Node* linesOverlay = nullptr;
    Node* bgBtns = nullptr;
    Node* lines5 = nullptr;
    Node* lines6 = nullptr;
    Node* linesOverlay5 = nullptr;
    Node* linesOverlay6 = nullptr;
    Node* buttons5 = nullptr;
    Node* buttons6 = nullptr;
    Node* starsRewardLines = nullptr;
    Animator* gramaphoneDiskAnimator = nullptr;
    Node* StarterCircleGO = nullptr;
    StarterCircleCanvasScript* StarterCircleScript = nullptr;
    Node* warning1 = nullptr;
    Node* warning2 = nullptr;
    Node* warning3 = nullptr;
    Node* warning4 = nullptr;
    Node* warning5 = nullptr;
    Node* warning6 = nullptr;
    Node* tutorialPanel = nullptr;

    // ---- game loop state: what the screen's other parts and tests may see of it ----
    // Where a new circle's reference point starts: above the view by half a circle.
    float releaseY() const { return circlesStartPosY; }
    // The look-ahead of the step in force (its speed and pitch on this view).
    StepFlow::LookAhead lookAhead() const { return {circlesDeltaTime, continusCircleLimitTime}; }
    // Circles ready for reuse: taken from the front, returned at the back.
    const std::vector<CircleScript*>& circlePool() const { return deacivePool; }
    // Song seconds per second of the silent song audio while fast play runs; 0 before it starts.
    float fastPlayScale() const { return fastMusicScale; }

    // The step in force, from 1.
    std::int32_t currentStep() const { return step; }
    // The circles fall at this speed until the next step sets its own (a test holds them still with 0).
    void setFallSpeed(float worldUnitsPerSecond) { speed = worldUnitsPerSecond; }

    // The next release times of the note lists (entry minus look-ahead), views onto the scheduler's cursors.
    std::int32_t lastBeat() const { return scheduler_.beats().next(); }
    std::int32_t lastLongBeat() const { return scheduler_.longBeats().next(); }
    std::int32_t lastDoubleLongBeat() const { return scheduler_.doubleLongBeats().next(); }

    // ---- the boosters chosen on the booster panel (the layout writes them), and chart-recording mode ----
    bool isFastBoosterEnabled = false;
    bool isShieldBoosterEnabled = false;
    float shieldRemainingTimeInSecond = 5;
    // The resume price basis, doubled at each failure (the session keeps it).
    std::int32_t numOfFailResumeHeart();
    // Chart-recording mode, a setting of the screen: tap circles carry their moment, hits are written down.
    bool isTesting = false;
    std::vector<std::int32_t> selectedCircles;
    // Every miss report and every failure of this play screen, for the autoplay's result.
    int missReportCount() const { return missReports; }
    int failureCount() const { return failures; }
    // The step's song has ended: between steps, or at the final prompt.
    bool hasLevelEnded() const { return isLevelEnded; }

private:
    // ---- the loop's own state ----
    std::int32_t step = 1;
    float speed = kStartSpeed;
    bool isStarted = false;
    bool isPaused = false;
    bool isLevelEnded = false;
    int missReports = 0;
    int failures = 0;
    float circlesStartPosY = 0;
    std::int32_t circlesDeltaTime = 0;
    std::int32_t continusCircleLimitTime = 0;
    std::vector<CircleScript*> deacivePool;
    ChangeColorEventData* currentColor = nullptr;
    ProgressMarks progressMarks;
    bool isFirsCircleReleased = false;
    bool isFirsLineCircleReleased = false;
    bool isFadingOutTutorial = false;
    // The first press of play took the chosen boosters; later presses (the final prompt's) take none.
    bool boostersTaken = false;
    float fastMusicScale = 0;
    bool isShowingFinalPrompt = false;

    struct LevelState;
    static LevelState& levelState();
    // The difficulty of the request this screen was opened with.
    static Difficulty difficulty() { return currentPlay().difficulty; }

    void advanceFieldClock();
    // The song clock of this frame in ms, not truncated.
    double songMillis() const;
    void handleBackKey();
    void pauseOnFocusLoss();
    void countShield();
    void fadeOutTutorialAtEnd(std::int32_t t);
    void endStep();
    // The main audio has stopped by itself at the end of its clip.
    bool songHasPlayedOut() const;
    void releaseNotes(std::int32_t t);
    void releaseTaps(const BeatScheduler::NoteDue& due, std::int32_t t);
    void releaseHold(const BeatScheduler::NoteDue& due, std::int32_t t);
    void releaseDoubleHold(const BeatScheduler::NoteDue& due, std::int32_t t);
    float firstLaneOrRandom(bool& released, std::int32_t t);
    void pulse(std::int32_t t);
    void beatStarterCircle(std::int32_t t);
    void changeColors(std::int32_t t);
    void raiseColorChange(float duration);
    void setLaneImages();
    void placeCircle(CircleScript& circle, float x) const;
    void startCircle(CircleScript& circle, const BeatScheduler::NoteDue& due) const;
    void announce(CircleScript* circle, float x, std::int32_t moment, std::int32_t holdEnd, std::int32_t t) const;
    CircleScript* createNewCircle();
    void setProgressMark(CircleScript& circle);
    void raiseStepAllowance();
    Random& random();
    void flashLane(Vec2 position);
    void failPlay();
    void startRecording();
    void startMusicAndTurntable();
    void stopTurntable();
    void startFastPlay();
    Sequence playFastPlayJingle();
    double audioPitch() const;
    Node* warningOfLane(int laneFromRight) const;

    struct FieldClock {
        double now = 0;
        double previous = 0;
        double instant = 0;          // input clock at this frame's reading
        double previousInstant = 0;  // and at the last one
        double song = 0;             // the song clock then (ms)
    };
    FieldClock field_;
    bool listeningForColors_ = false;
    std::shared_ptr<PlaySession> session_;
    std::shared_ptr<LiveCircles> liveCircles_;
    std::shared_ptr<JudgedHitTiming> hitTiming_;
    std::unique_ptr<AudioLoad> jingleLoad_;
    BeatScheduler scheduler_;
    LaneChooser lanes_;
    ReplayRecorder recorder_;
};

}  // namespace beatfall
