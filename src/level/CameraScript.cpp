/*
 * Runs the play screen: it turns the song's position into falling circles, lane flashes, colour
 * changes and steps of rising number. A request is set first and start() prepares the lanes,
 * session, recording and scheduler; after the play button, update() advances the field clock,
 * reads the song clock and takes what the scheduler has due. Circles come from a pool and report
 * back through pointers to this controller, while the lane buttons read its clock and send it
 * empty taps. Sequences carry the work that spans frames, such as the change of step and the
 * countdown after a pause, and they share the flags isPaused and isLevelEnded with update().
 */
#include "level/CameraScript.h"

#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/Mixer.h"
#include "engine/runtime/Engine.h"
#include "game/CurrentPlay.h"
#include "game/GameContext.h"
#include "game/PlayRequest.h"
#include "game/PlayerTexts.h"
#include "level/ChangeColorEventData.h"
#include "level/ChangeSizeEventData.h"
#include "level/CircleFactory.h"
#include "level/CircleScript.h"
#include "level/ColorUtils.h"
#include "level/EventManager.h"
#include "level/LiveCircles.h"
#include "level/PlayDriver.h"
#include "level/SizeUtils.h"
#include "level/StarterCircleCanvasScript.h"
#include "level/rules/FieldGeometry.h"
#include "level/rules/Note.h"
#include "play/rules/BoosterFlow.h"
#include "play/rules/EndOfPlayFlow.h"
#include "play/rules/FailureFlow.h"
#include "play/rules/HeartPanelFlow.h"
#include "play/rules/PauseFlow.h"
#include "play/rules/PlayAnalytics.h"
#include "play/rules/PlayScreenHooks.h"
#include "play/rules/PlaySession.h"
#include "play/rules/ReplayFile.h"

namespace beatfall {
namespace {

constexpr double kWarningSeconds = 0.3;
constexpr double kResumeBeatSeconds = 0.8;
constexpr int kResumeBeats = 4;
// The fade starts this long before the level's end and takes about one second, so the tutorial is
// silent for roughly its last second and a half.
constexpr std::int32_t kTutorialFadeLeadMs = 2500;
constexpr float kSlowColorSeconds = 1.4F;
constexpr float kFastColorSeconds = 0.01F;
constexpr const char* kColorEvent = "changeColorEvent";
constexpr const char* kSizeEvent = "changeSizeEvent";
constexpr double kPlayedOutToleranceSeconds = 0.001;

// Recolours a node and its descendants but keeps the alpha of each sprite, so faint overlays stay
// faint. A null node is accepted, which lets callers pass images the layout did not bind.
void colorTree(Node* node, Color color) {
    if (node == nullptr) return;
    if (node->sprite) node->sprite->color = color.withAlpha(node->sprite->color.a);
    for (const auto& child : node->children()) colorTree(child.get(), color);
}

}  // namespace

// ---- class-wide state ----

// What the play controller keeps between screens, in the game context, besides the request (CurrentPlay): the lane
// table of the screen.
struct CameraScript::LevelState {
    // World x of the lane centres, filled by start(). While it is empty, the column lookup asks
    // SizeUtils for the centres instead.
    std::vector<float> randomLevels;
};

CameraScript::LevelState& CameraScript::levelState() { return GameContext::current().state<LevelState>(); }

std::vector<float>& CameraScript::randomLevels() { return levelState().randomLevels; }

// Packs the loose arguments into one request and replaces the current one as a whole. This has to
// happen before the session is first asked for, because the session takes its difficulty and
// tutorial flag at that moment.
void CameraScript::setMusicData(const MusicItem& musicItem, std::string leaderboardId, std::int64_t msl,
                                std::shared_ptr<const AudioClip> audioClip, bool isTutorial, Difficulty difficulty) {
    CurrentPlay::set(PlayRequest{.level = musicItem,
                                 .leaderboardId = std::move(leaderboardId),
                                 .msl = msl,
                                 .audioClip = std::move(audioClip),
                                 .isTutorial = isTutorial,
                                 .difficulty = difficulty});
}

void CameraScript::setPlayRequest(const PlayRequest& request) { CurrentPlay::set(request); }

const PlayRequest& CameraScript::currentPlay() { return CurrentPlay::request(); }

void CameraScript::unloadData() { CurrentPlay::unloadSong(); }

// The reference is mutable and leads to the current play's own level, so a change made through it,
// such as the tutorial's shift at a reset, is seen by later readers.
MusicItem& CameraScript::getCurrentMusicItem() { return CurrentPlay::level(); }
const std::string& CameraScript::getCurrentLeaderboardId() { return currentPlay().leaderboardId; }
std::int64_t CameraScript::getMsl() { return currentPlay().msl; }
bool CameraScript::getIsTutorial() { return currentPlay().isTutorial; }
std::shared_ptr<const AudioClip> CameraScript::getCurrentAudioClip() { return currentPlay().audioClip; }

// Gives 0 when the difficulty is unknown; warningOfLane() has no image for 0, so a miss then
// flashes nothing.
int CameraScript::getColumnNumByPosiyionFromRight(Vec2 position) {
    const LevelState& state = levelState();
    if (!currentPlay().difficulty.isKnown()) return 0;
    // Read in place: every new circle asks once for its lane colour.
    if (!state.randomLevels.empty()) return SizeUtils::getColumnNumFromRight(position.x, state.randomLevels);
    return SizeUtils::getColumnNumFromRight(position.x, SizeUtils::getLaneCenters());
}

// Drops the fraction (1234.9 becomes 1234) and clamps to the 32-bit range, since casting a double
// outside that range is undefined in C++.
std::int32_t CameraScript::toClockMillis(double milliseconds) {
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    // Checked first because NaN fails both comparisons below and would reach the cast. Positive
    // infinity also becomes the minimum, not the maximum, so a broken clock reading does not pass
    // the level's end time and end the step.
    if (std::isnan(milliseconds) || std::isinf(milliseconds)) return std::numeric_limits<std::int32_t>::min();
    if (milliseconds >= kMax) return std::numeric_limits<std::int32_t>::max();
    if (milliseconds <= kMin) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(milliseconds);
}

// ---- component ----

CameraScript::CameraScript()
    : liveCircles_(std::make_shared<LiveCircles>()), hitTiming_(std::make_shared<JudgedHitTiming>()) {}
CameraScript::~CameraScript() = default;

void CameraScript::onEnable() {
    // start() calls this as well as the enabling of the component; the flag keeps the listener
    // from being registered twice.
    if (listeningForColors_) return;
    EventManager::StartListening(kColorEvent, this, &CameraScript::changeColorEvent);
    listeningForColors_ = true;
}

void CameraScript::onDisable() {
    if (!listeningForColors_) return;
    EventManager::StopListening(kColorEvent, this, &CameraScript::changeColorEvent);
    listeningForColors_ = false;
}

void CameraScript::start() {
    // Goes before the colour, the lanes and the random state are read below, so they are read as
    // the driver leaves them.
    if (driver != nullptr) driver->restorePlayStart();
    if (!audioSource) audioSource = engine().mixer().createSource();
    onEnable();
    // Called for its effect: the session exists from here on, before the hooks and the first reset
    // work with it.
    session();
    if (screenHooks != nullptr) screenHooks->onPlayScreenStarted(getIsTutorial(), difficulty());
    speed = kStartSpeed;
    currentColor = &ColorUtils::getCurrentGameColor();
    // The same table serves the lane choice and the column lookup, so a circle's x and its lane
    // number agree.
    randomLevels() = SizeUtils::getLaneCenters();
    lanes_.setLanes(randomLevels());
    setLaneImages();
    // Has to follow setLaneImages(), which may make `lines` point to another node; painted
    // earlier, the five- or six-lane image would keep its old colour.
    if (currentColor != nullptr) colorTree(lines, currentColor->lines);
    const float height = SizeUtils::getScreenSizeInSpace().y;
    // Half the view, plus half a circle, plus the offset of the circle's centre. With a height of
    // 10, a circle width of 1 and no offset this is 5.5, so a circle starts just above a top edge
    // at 5.
    circlesStartPosY = height * 0.5F + SizeUtils::getCircleWidthInSpace() * 0.5F + SizeUtils::getCircleCenterOffset().y;
    // Before the tutorial's lead shifts the level in place: the replay names the level as it was opened.
    startRecording();
    resetGameDataForCurrentLevel();
}

// Before any lane is drawn: the random state is where this play's lanes come from.
void CameraScript::startRecording() {
    Replay& replay = recorder_.replay();
    const MusicItem& level = getCurrentMusicItem();
    replay.levelId = level.id;
    replay.levelHash = ReplayFile::hashOfLevel(level.toJson());
    replay.difficulty = difficulty().number();
    replay.randomState = random().state();
    replay.paletteIndex = static_cast<std::uint8_t>(ColorUtils::getLastColorIndex());
    const std::shared_ptr<const AudioClip> clip = getCurrentAudioClip();
    // Whole microseconds, so 12.5 s is stored as 12500000; a play without a clip stores 0.
    replay.audioMicros = clip ? static_cast<std::int64_t>(std::llround(clip->lengthSeconds() * 1e6)) : 0;
    replay.frameSeconds = engine().time().frameTime();
    // Already in the song clock the events are read on; kept to tell a player's calibration from another's.
    replay.offsetMs = static_cast<std::int32_t>(std::lround(engine().mixer().audioOffsetMs()));
    // Thousandths of a world unit as an integer: a width of 5.625 is stored as 5625.
    replay.fieldMilliWidth = static_cast<std::int32_t>(std::lround(SizeUtils::getScreenSizeInSpace().x * 1000.0F));
    replay.gameVersion = "beatfall";
}

void CameraScript::recordLane(Replay::EventKind kind, int laneFromRight, double fieldTime) {
    // Touches before the first press of the play button are not part of the play. Later ones
    // arrive in field time and are stored in the song's clock.
    if (!isStarted) return;
    recorder_.lane(kind, static_cast<std::uint16_t>(step), clockOfFieldTime(fieldTime), laneFromRight);
}

void CameraScript::recordChoice(Replay::ChoiceKind kind) {
    // Stamped with the last finite song position that advanceFieldClock() kept, not with a fresh
    // reading of the source.
    recorder_.choice(kind, static_cast<std::uint16_t>(step), field_.song);
}

void CameraScript::startResumeCountdown() {
    // Recorded when the choice is made, not when the countdown ends and the song goes on.
    recordChoice(Replay::ChoiceKind::ResumeWithCoins);
    startSequence(showCounterAndResume());
}

void CameraScript::setLaneImages() {
    // Medium draws six lanes, hard five; easy keeps the screen's own four-lane images.
    auto swapTo = [](Node*& inForce, Node* replacement) {
        // Without a replacement the image in force stays visible, so a layout that lacks the five-
        // or six-lane images still shows lanes.
        if (replacement == nullptr) return;
        if (inForce != nullptr && inForce != replacement) inForce->setActive(false);
        replacement->setActive(true);
        inForce = replacement;
    };
    for (Node* spare : {lines5, lines6, linesOverlay5, linesOverlay6, buttons5, buttons6}) {
        // A spare that is already in force is left alone; hiding it here would blank the lanes
        // when the layout binds the same node twice.
        if (spare != nullptr && spare != lines && spare != linesOverlay && spare != bgBtns) spare->setActive(false);
    }
    if (difficulty().isMedium()) {
        swapTo(lines, lines6);
        swapTo(linesOverlay, linesOverlay6);
        swapTo(bgBtns, buttons6);
    } else if (difficulty().isHard()) {
        swapTo(lines, lines5);
        swapTo(linesOverlay, linesOverlay5);
        swapTo(bgBtns, buttons5);
    }
}

const Input& CameraScript::laneInput() { return driver != nullptr ? driver->laneInput() : engine().input(); }

double CameraScript::audioPitch() const { return audioSource ? audioSource->pitch() : 1.0; }

PlaySession& CameraScript::session() {
    // Made on first use with the difficulty and tutorial flag of that moment. A request set later
    // does not change a session that exists.
    if (!session_) session_ = std::make_shared<PlaySession>(difficulty(), getIsTutorial());
    return *session_;
}

std::shared_ptr<PlaySession> CameraScript::sharedSession() {
    // Makes sure the pointer is not null before it is handed out. The circles become co-owners, so
    // the session lives as long as a circle still refers to it.
    session();
    return session_;
}

std::int32_t CameraScript::numOfFailResumeHeart() { return session().numOfFailResumeHeart(); }

Random& CameraScript::random() { return engine().random(); }

void CameraScript::resetGameDataForCurrentLevel() {
    const float height = SizeUtils::getScreenSizeInSpace().y;
    // The look-ahead depends on speed and pitch, so both must already be those of the step that
    // begins; startNextStepWithDelay() sets them before it calls this.
    const StepFlow::LookAhead lookAhead = StepFlow::lookAheadFor(height, speed, static_cast<float>(audioPitch()));
    circlesDeltaTime = lookAhead.circlesDeltaTime;
    continusCircleLimitTime = lookAhead.continusCircleLimitTime;
    raiseStepAllowance();
    // The tutorial lets its first notes come a little early; the shift is made in the level itself, every reset.
    const std::int32_t tutorialLead = getIsTutorial() ? continusCircleLimitTime / 2 : 0;
    // Puts the scheduler at the start of the level for the new step. The lead is half the limit
    // time in whole milliseconds, so a limit of 301 gives 150, and it is 0 outside the tutorial.
    scheduler_.reset(getCurrentMusicItem(), circlesDeltaTime, tutorialLead);
}

void CameraScript::raiseStepAllowance() {
    // The step is started first because the text below shows the allowance that belongs to it.
    session().startStep(step);
    if (failureFlow != nullptr) {
        failureFlow->setFailureText(PlayerTexts::failureAllowance(session().allowance().numOfNegetivesLimited()));
    }
}

// ---- frame update ----

void CameraScript::update() {
    // The driver must prepare its frame before the clock is advanced: advanceFieldClock() takes
    // the frame's instant from it when there is one.
    if (driver != nullptr) driver->beginPlayFrame();
    advanceFieldClock();
    handleBackKey();
    pauseOnFocusLoss();
    // What stands above runs during a pause and before the start too. The back key has to answer
    // while a dialog is open, and the clock has to keep its instants current for presses.
    if (!isStarted || isPaused) return;
    countShield();
    fadeOutTutorialAtEnd(0);
    const std::int32_t t = readClock();
    // From the end of a step until the next one starts, nothing below may run, or the old step
    // would be ended again in each frame.
    if (isLevelEnded) return;
    const MusicItem& level = getCurrentMusicItem();
    // The end time is tested first, so the warning about audio that ran out is logged just when
    // the end time was not reached. The frame that ends the step still does the work below.
    if (t >= level.endTime || songHasPlayedOut()) endStep();
    releaseNotes(t);
    pulse(t);
    beatStarterCircle(t);
    changeColors(t);
}

// One press does one thing, by priority: it closes the heart panel, else asks for a pause, else
// leaves from the end dialog. While the pause dialog is shown without a heart panel, the press
// does nothing here.
void CameraScript::handleBackKey() {
    if (!engine().input().backPressed()) return;
    // An absent panel or dialog reads as not shown.
    if (heartPanelFlow != nullptr && heartPanelFlow->isHeartAddPanelShown()) {
        heartPanelFlow->closeHeartAddPanels();
    } else if (!isPaused) {
        if (pauseFlow != nullptr) pauseFlow->onPauseRequested();
    } else if ((pauseFlow == nullptr || !pauseFlow->isPauseDialogShown()) && endOfPlayFlow != nullptr &&
               endOfPlayFlow->isEndDialogShown()) {
        endOfPlayFlow->loadMenu();
    }
}

// A player who turns away (another window, minimised) finds the pause dialog on return, not a failed play.
void CameraScript::pauseOnFocusLoss() {
    // A play that is already paused, by a dialog or a tutorial hint, gets no second pause request.
    if (!engine().input().focusLost() || !isStarted || isPaused) return;
    if (pauseFlow != nullptr) pauseFlow->onPauseRequested();
}

void CameraScript::countShield() {
    if (!isShieldBoosterEnabled) return;
    // The shield ends in the first frame that finds the time below zero, one frame after it ran
    // out. The seconds shown are truncated, so 2.9 shows as 2 and the last second as 0. A pause
    // stops the count, because update() returns before it.
    if (shieldRemainingTimeInSecond >= 0) {
        shieldRemainingTimeInSecond -= static_cast<float>(engine().time().deltaTime());
        if (boosterFlow != nullptr) boosterFlow->showShieldSeconds(static_cast<int>(shieldRemainingTimeInSecond));
        return;
    }
    // The field is cleared while the flag is still set, so an error reported during the clearing
    // is still passed to the session as shielded.
    clearInPageCircle();
    isShieldBoosterEnabled = false;
    if (boosterFlow != nullptr) boosterFlow->removeShieldEffect();
}

void CameraScript::fadeOutTutorialAtEnd(std::int32_t) {
    if (!getIsTutorial() || isFadingOutTutorial || !audioSource) return;
    const double songMs = audioSource->time() * 1000.0;
    // With an end time of 30000 ms the fade begins at 27500 ms.
    if (songMs < static_cast<double>(getCurrentMusicItem().endTime) - kTutorialFadeLeadMs) return;
    // Set before the sequence starts, because this method is called again in the next frame and
    // must not start a second fade.
    isFadingOutTutorial = true;
    if (!audioSource->isPlaying()) return;
    // Thirty steps of 1/30 s down to silence; the song keeps playing so that its clock runs on to the end.
    startSequence([](AudioSource* source) -> Sequence {
        // The source comes in as a parameter because a coroutine copies its parameters into its
        // frame, whereas a capture would die with the temporary lambda. The bound is 0.01 and not
        // 0 since rounding may leave a tiny rest after thirty subtractions, which would cause one
        // more step.
        for (double level = 1.0; level > 0.01;) {
            level -= 1.0 / 30.0;
            source->setVolume(level);
            co_await wait(1.0 / 30.0);
        }
    }(audioSource.get()));
}

std::int32_t CameraScript::readClock() const { return toClockMillis(songMillis()); }

double CameraScript::songMillis() const {
    if (!audioSource) return 0;
    // In fast play the source's own time is stretched: 2 s at a scale of 10 reads as 20000 ms, so
    // the scheduler passes through the level sooner.
    if (isFastPlayClock()) return audioSource->time() * fastMusicScale * 1000.0;
    if (!audioSource->clip()) return 0;
    return audioSource->time() * 1000.0;
}

// Read once a frame, before anything of the frame moves: the circles fall to it and the lane buttons place the
// frame's presses on it.
void CameraScript::advanceFieldClock() {
    const double song = songMillis();
    const bool songPlays = audioSource && audioSource->isPlaying();
    double step = 0;
    if (!isPaused) {
        if (songPlays) {
            // While the song plays, the field moves by exactly what the song moved. A reading that
            // stands still, jumps back or is not finite adds nothing, so circles never rise again.
            if (std::isfinite(song) && song > field_.song) step = song - field_.song;
        } else {
            // Without a playing song, as between steps, frame time stands in so that circles go on
            // falling: 0.016 s at a pitch of 1.25 adds 20 ms.
            step = engine().time().deltaTime() * audioPitch() * 1000.0;
        }
    }
    // The previous pair is kept before the new one is written, since fieldTimeAt() interpolates
    // between the two.
    field_.previous = field_.now;
    field_.previousInstant = field_.instant;
    field_.now += step;
    field_.instant = driver != nullptr ? driver->inputInstant() : engine().input().now();
    // Follows the song backwards too, for instance when it starts again for a new step, so the
    // next difference is measured from the new position. The field time itself is not set back.
    field_.song = std::isfinite(song) ? song : field_.song;
}

double CameraScript::fieldTimeAt(double instant) const {
    // Both tests are negated so that a NaN instant, a touch without a time stamp, lands on the
    // previous field time. Past them the instant lies strictly between the two frames, so the
    // division is never by zero.
    if (!(instant > field_.previousInstant)) return field_.previous;
    if (!(instant < field_.instant)) return field_.now;
    // With frames at 10.00 s and 10.02 s and field times 5000 and 5020, a touch at 10.005 s has a
    // share of 0.25 and is placed at 5005.
    const double share = (instant - field_.previousInstant) / (field_.instant - field_.previousInstant);
    return field_.previous + (field_.now - field_.previous) * share;
}

// The clock stops with the song: a level whose end time lies beyond its audio (a test chart's end is its last note
// plus two seconds) would otherwise never end its step.
bool CameraScript::songHasPlayedOut() const {
    if (!audioSource || audioSource->isPlaying()) return false;
    const std::shared_ptr<const AudioClip> clip = audioSource->clip();
    if (!clip) return false;
    // A source can also be silent because it was stopped early. Just a position within a
    // millisecond of the clip's end counts as played out.
    if (audioSource->time() < clip->lengthSeconds() - kPlayedOutToleranceSeconds) return false;
    Log::warning("the song ended at ", clip->lengthSeconds(), " s, before the level's end time (",
                 getCurrentMusicItem().endTime, " ms): the step ends with it");
    return true;
}

void CameraScript::endStep() {
    // Set before anything else, as it keeps update() from ending the same step twice and
    // resumePlay() from restarting the song.
    isLevelEnded = true;
    if (getIsTutorial()) {
        // The tutorial has a single step: it is finished and paused, and the end dialog follows
        // with no next step.
        session().finishStep(1);
        pause();
        if (endOfPlayFlow != nullptr) endOfPlayFlow->onEndGame();
        return;
    }
    startSequence(startNextStepWithDelay());
    if (analytics == nullptr) return;
    // The next step is already under way here, and an exception from the analytics is logged and
    // dropped so that it cannot break the play.
    try {
        analytics->logEvent("gamepage_end_step", "step", std::to_string(step));
    } catch (const std::exception& error) {
        Log::error("analytics: gamepage_end_step was not sent: ", error.what());
    } catch (...) {
        Log::error("analytics: gamepage_end_step was not sent");
    }
}

void CameraScript::releaseNotes(std::int32_t t) {
    // At most one release is taken per frame. After a stall the rest follow in later frames, and
    // their own release times still put the circles at the right height.
    const std::optional<BeatScheduler::NoteDue> due = scheduler_.takeNote(t, difficulty());
    if (!due) return;
    switch (due->kind) {
        case BeatScheduler::NoteKind::Tap:
        case BeatScheduler::NoteKind::DoubleTap: releaseTaps(*due, t); break;
        case BeatScheduler::NoteKind::Hold: releaseHold(*due, t); break;
        case BeatScheduler::NoteKind::DoubleHold: releaseDoubleHold(*due, t); break;
    }
}

void CameraScript::placeCircle(CircleScript& circle, float x) const {
    circle.node().setWorldPosition({x, circlesStartPosY});
}

void CameraScript::startCircle(CircleScript& circle, const BeatScheduler::NoteDue& due) const {
    // The circle gets its start call before the note's times are written, so the values below are
    // the ones that stay.
    circle.circleWillStarted();
    circle.note().isStarted = true;
    // It stands at its start when its fall is due: however late the frame that released it, it is where its moment
    // puts it.
    circle.note().fieldAt = fieldTimeOfClock(due.releasedAt);
    // Kept in field time, like the press time the lane buttons note, so their difference is the
    // timing error: a press at 5030 for a moment at 5000 records 30.
    circle.note().momentAt = fieldTimeOfClock(due.moment);
}

void CameraScript::announce(CircleScript* circle, float x, std::int32_t moment, std::int32_t holdEnd,
                            std::int32_t t) const {
    if (circleReleased) circleReleased(Release{circle, x, moment, holdEnd, t});
}

// The tutorial's first tap circle and first held circle fall in lane index 3, where its hints point. Lanes are chosen
// by when each release fell due, not by the frame that made it: circles close together in the song keep apart even
// when a stall releases them frames late, one after the other.
float CameraScript::firstLaneOrRandom(bool& released, std::int32_t t) {
    const std::vector<float>& lanes = lanes_.lanes();
    // The caller passes its own flag for taps or for holds, so each kind gets lane index 3 once.
    // The size test guards the index, and on this path no random number is drawn.
    if (getIsTutorial() && !released && lanes.size() > 3) {
        released = true;
        return lanes[3];
    }
    return getRandXPos(t);
}

void CameraScript::releaseTaps(const BeatScheduler::NoteDue& due, std::int32_t t) {
    CircleScript* circle = createOrRuseCircle();
    const float x = firstLaneOrRandom(isFirsCircleReleased, due.releasedAt);
    placeCircle(*circle, x);
    if (due.kind == BeatScheduler::NoteKind::Tap) {
        startCircle(*circle, due);
        if (isTesting) circle->time = due.moment;
        announce(circle, x, due.moment, 0, t);
        return;
    }
    // The first circle has already left the pool, so this is a different one. Its lane is chosen
    // against the first circle's x to keep the pair apart.
    CircleScript* second = createOrRuseCircle();
    const float x2 = getNextNotRepeatedRand(x);
    placeCircle(*second, x2);
    circle->note().lineDuration = 0;
    second->note().lineDuration = 0;
    startCircle(*circle, due);
    startCircle(*second, due);
    announce(circle, x, due.moment, 0, t);
    announce(second, x2, due.moment, 0, t);
}

void CameraScript::releaseHold(const BeatScheduler::NoteDue& due, std::int32_t t) {
    CircleScript* circle = createOrRuseCircle();
    const float x = firstLaneOrRandom(isFirsLineCircleReleased, due.releasedAt);
    placeCircle(*circle, x);
    // Written before startCircle(), so the circle is started with its length already known.
    circle->note().lineDuration = due.lineDuration;
    startCircle(*circle, due);
    announce(circle, x, due.moment, due.holdEnd, t);
}

void CameraScript::releaseDoubleHold(const BeatScheduler::NoteDue& due, std::int32_t t) {
    CircleScript* circle = createOrRuseCircle();
    // Unlike single holds, a double hold does not use the tutorial's fixed lane and leaves its
    // flag untouched.
    const float x = getRandXPos(due.releasedAt);
    placeCircle(*circle, x);
    CircleScript* second = createOrRuseCircle();
    const float x2 = getNextNotRepeatedRand(x);
    placeCircle(*second, x2);
    circle->note().lineDuration = due.lineDuration;
    second->note().lineDuration = due.lineDuration;
    startCircle(*circle, due);
    startCircle(*second, due);
    announce(circle, x, due.moment, due.holdEnd, t);
    announce(second, x2, due.moment, due.holdEnd, t);
}

void CameraScript::pulse(std::int32_t t) {
    const std::optional<float> ratio = scheduler_.takePulse(t);
    if (!ratio) return;
    // The payload lives on this stack frame, so a listener must not keep its address beyond the
    // call.
    ChangeSizeEventData payload(*ratio);
    EventManager::TriggerEvent(kSizeEvent, payload);
}

void CameraScript::beatStarterCircle(std::int32_t t) {
    const std::optional<BeatScheduler::StarterBeat> beat = scheduler_.takeStarterBeat(t);
    if (!beat || StarterCircleScript == nullptr) return;
    if (beat->secondary) {
        StarterCircleScript->OnSecendryStarterBeat();
    } else {
        StarterCircleScript->OnPrimarryStarterBeat(beat->isLast, beat->index);
    }
}

void CameraScript::changeColors(std::int32_t t) {
    const std::optional<BeatScheduler::ColorChange> change = scheduler_.takeColorChange(t);
    if (!change) return;
    // The palette moves on first, because raiseColorChange() announces whatever colour is current.
    ColorUtils::goToNextColor();
    raiseColorChange(change->slow ? kSlowColorSeconds : kFastColorSeconds);
}

void CameraScript::raiseColorChange(float duration) {
    currentColor = &ColorUtils::getCurrentGameColor();
    // Writes into the palette's own colour object, not a copy, so the duration has to be set anew
    // before each announcement. This controller is itself a listener and repaints its lines
    // through changeColorEvent().
    currentColor->duration = duration;
    EventManager::TriggerEvent(kColorEvent, *currentColor);
}

void CameraScript::changeColorEvent(EventData& payload) {
    // Events share a base payload type; one that carries something other than a colour is ignored.
    auto* color = dynamic_cast<ChangeColorEventData*>(&payload);
    if (color == nullptr) return;
    colorTree(lines, color->lines);
    colorTree(starsRewardLines, color->lines);
}

// ---- lane choice ----

float CameraScript::getRandXPos(std::int32_t t) { return lanes_.getRandXPos(t, continusCircleLimitTime, random()); }

// Draws from the generator whose state startRecording() saved. An extra draw or a changed order
// would give a replay other lanes than the recorded play.
float CameraScript::getNextNotRepeatedRand(float x) { return lanes_.getNextNotRepeatedRand(x, random()); }

// ---- circle pool ----

CircleScript* CameraScript::createNewCircle() {
    CircleScript& made = CircleFactory::createCircle(circle);
    bindCircle(made);
    made.setCustomSprite();
    return &made;
}

void CameraScript::bindCircle(CircleScript& made) {
    // The circle keeps plain pointers to this controller, so it must not use them after the
    // controller is gone; the session alone is shared by ownership.
    made.pace = this;
    made.host = this;
    made.session = sharedSession();
}

void CameraScript::circleHitAtMoment(std::int32_t moment) {
    if (isTesting) selectedCircles.push_back(moment);
}

float CameraScript::songPitch() const {
    if (!audioSource) return 1.0F;
    const auto pitch = static_cast<float>(audioSource->pitch());
    // Unlike audioPitch(), this also turns a pitch of zero or below into 1.
    return pitch > 0 ? pitch : 1.0F;
}

CircleScript* CameraScript::createOrRuseCircle() {
    // The pool works as a queue: circles return at the back and are taken from the front, so the
    // one idle longest is reused first. An empty pool grows by one circle.
    if (deacivePool.empty()) deacivePool.push_back(createNewCircle());
    CircleScript* circle = deacivePool.front();
    deacivePool.erase(deacivePool.begin());
    setProgressMark(*circle);
    return circle;
}

void CameraScript::setProgressMark(CircleScript& circle) {
    const std::int32_t endTime = getCurrentMusicItem().endTime;
    // The share of the level already played: 15000 ms of 60000 gives 0.25. An end time of 0 or a
    // missing source gives 0 and avoids the division.
    const float played =
        endTime > 0 && audioSource ? static_cast<float>(audioSource->time() * 1000.0) / static_cast<float>(endTime) : 0;
    circle.note().percent = progressMarks.markFor(played);
}

void CameraScript::deactiveCircle(CircleScript* circle) {
    // Call this once per circle taken out. Duplicates are not looked for, and a circle listed
    // twice would be handed to two notes.
    if (circle != nullptr) deacivePool.push_back(circle);
}

void CameraScript::clearInPageCircle() {
    try {
        const Rect view{{0, 0}, SizeUtils::getScreenSizeInSpace()};
        std::vector<Note*> notes;
        std::vector<CircleScript*> circles;
        liveCircles_->circlesOverlapping(view, notes, circles);
        for (CircleScript* circle : circles) {
            // The pool holds plain pointers, so a circle has to leave it before it is destroyed;
            // otherwise createOrRuseCircle() could hand out a dead one.
            std::erase(deacivePool, circle);
            circle->DestroyMe();
        }
        for (Node* hit : scene().overlapRect(view)) {
            const std::string& tag = hit->collider->tag;
            if (tag == "exploringCircle" || tag == "ScoreCircle") hit->destroy();
        }
    } catch (const std::exception& error) {
        Log::warning("clearing the play field: ", error.what());
    } catch (...) {
        Log::warning("clearing the play field failed");
    }
}

// ---- step flow ----

Sequence CameraScript::startNextStepWithDelay() {
    // With fast play on, finishing the step waits until the time scale is back to 1 further down.
    if (!isFastBoosterEnabled) session().finishStep(step);
    co_await wait(kStepEndWaitSeconds);
    if (isFastBoosterEnabled) {
        engine().time().setTimeScale(1);
        if (boosterFlow != nullptr) boosterFlow->showFastPlayVisuals(false);
        session().finishStep(step);
        co_await wait(kStepEndWaitSeconds);
        if (audioSource) audioSource->setVolume(1);
        // Cleared last, so errors reported during both waits are still passed to the session as
        // covered by the booster.
        isFastBoosterEnabled = false;
    }
    while (isPaused) co_await nextFrame();
    if (audioSource && audioSource->isPlaying()) audioSource->stop();
    ++step;
    if (audioSource) audioSource->setPitch(StepFlow::pitchOfStep(step));
    speed = StepFlow::speedOfStep(step);
    // Needs the new step, pitch and speed set just above, since the allowance and the look-ahead
    // are worked out from them.
    resetGameDataForCurrentLevel();
    ColorUtils::goToNextColor();
    raiseColorChange(kSlowColorSeconds);

    // Here the sequence ends without starting the song. The player's next press of the play button
    // clears isLevelEnded and starts the step.
    if (StepFlow::isFinalPromptStep(difficulty(), step)) {
        isShowingFinalPrompt = true;
        if (StarterCircleScript != nullptr) {
            StarterCircleScript->showAgain(true, true, std::string(PlayerTexts::kFinalPrompt));
        }
        co_return;
    }
    if (StarterCircleScript != nullptr) StarterCircleScript->showAgain(false, false, std::nullopt);
    co_await wait(StepFlow::kNextStepCountInSeconds);
    // The song never starts under a dialog: the next step waits for the player to come back.
    while (isPaused) co_await nextFrame();
    // Cleared just as the song starts. Any earlier, update() would work on a song that is not
    // running, and a resume during the count-in would start it too soon.
    isLevelEnded = false;
    startMusicAndTurntable();
}

void CameraScript::onPlayButtonClick() {
    const MusicItem& level = getCurrentMusicItem();
    std::shared_ptr<const AudioClip> clip = getCurrentAudioClip();
    // A level without audio or beats is never started.
    if (!clip || level.beatList.empty()) return;
    if (StarterCircleScript != nullptr) {
        // Without primary starter beats nothing would count the starter circle down, so it is
        // hidden at once.
        if (level.primarryStarterBeat.empty()) StarterCircleScript->hide();
        StarterCircleScript->playButtonClicked();
    }
    // The first step gives the source its clip. A later press comes from the final prompt, where
    // the clip is in place and the ended step has to be reopened.
    if (step == 1) {
        if (!audioSource) audioSource = engine().mixer().createSource();
        if (audioSource->clip() != clip) audioSource->setClip(clip);
    } else {
        isLevelEnded = false;
    }
    isShowingFinalPrompt = false;
    startMusicAndTurntable();
    isStarted = true;
    // The toggles still read as chosen at the final prompt's press: only the first press takes them.
    if (boosterFlow != nullptr && !boostersTaken) {
        for (BoosterKind kind : {BoosterKind::Fast, BoosterKind::Shield, BoosterKind::Error}) {
            if (boosterFlow->isBoosterSelected(kind)) boosterFlow->spendBooster(kind);
        }
        boosterFlow->hideBoosterPanel();
    }
    // Read after the boosters were spent, and before boostersTaken is set, so the replay notes the
    // choice of the first press and a later press leaves it alone.
    if (!boostersTaken) {
        recorder_.replay().boosters = static_cast<std::uint8_t>(
            (isFastBoosterEnabled ? Replay::kFastBooster : 0) | (isShieldBoosterEnabled ? Replay::kShieldBooster : 0) |
            (session().isErrorBoosterChosen() ? Replay::kErrorBooster : 0));
    }
    boostersTaken = true;
    recordChoice(Replay::ChoiceKind::PlayButton);
    if (isFastBoosterEnabled && step == 1) startFastPlay();
}

void CameraScript::startFastPlay() {
    std::shared_ptr<const AudioClip> clip = getCurrentAudioClip();
    fastMusicScale = clip ? StepFlow::fastPlayClockScale(clip->lengthSeconds()) : 0;
    engine().time().setTimeScale(StepFlow::kFastPlayTimeScale);
    // The song is muted rather than stopped, because its position still drives the clock of fast
    // play.
    if (audioSource) audioSource->setVolume(0);
    if (boosterFlow != nullptr) boosterFlow->showFastPlayVisuals(true);
    if (!fastMusicAudioSource) return;
    if (fastMusicAudioSource->clip()) {
        fastMusicAudioSource->play();
    } else if (!fastPlayJingle.empty()) {
        startSequence(playFastPlayJingle());
    }
}

// The jingle is decoded in the background; fast play runs on its own clock meanwhile.
Sequence CameraScript::playFastPlayJingle() {
    const auto file = engine().resources().find(fastPlayJingle);
    if (!file) {
        Log::warning("the fast-play jingle ", fastPlayJingle, " is not among the built-in resources");
        co_return;
    }
    jingleLoad_ = std::make_unique<AudioLoad>(*file);
    co_await until([this] { return jingleLoad_->isDone(); });
    // Clip and error are copied out first, since the reset below destroys the load that holds
    // them.
    const std::shared_ptr<const AudioClip> clip = jingleLoad_->clip();
    const std::string error = jingleLoad_->error();
    jingleLoad_.reset();
    if (!clip) {
        Log::warning("the fast-play jingle could not be decoded: ", error);
        co_return;
    }
    // Fast play may have ended while the jingle was being decoded; it is then not started over the
    // next step.
    if (!isFastBoosterEnabled || !fastMusicAudioSource) co_return;
    fastMusicAudioSource->setClip(clip);
    fastMusicAudioSource->play();
}

void CameraScript::startMusicAndTurntable() {
    if (audioSource) audioSource->play();
    if (gramaphoneDiskAnimator != nullptr) gramaphoneDiskAnimator->speed = 1;
}

void CameraScript::stopTurntable() {
    if (gramaphoneDiskAnimator != nullptr) gramaphoneDiskAnimator->speed = 0;
}

void CameraScript::pause() {
    // A plain flag, not a count: one resume undoes any number of pauses. Sequences are not stopped
    // by it, so those that must wait check the flag themselves.
    isPaused = true;
    if (audioSource) audioSource->pause();
    stopTurntable();
}

void CameraScript::logRecordedHits() const {
    if (!isTesting) return;
    std::string line;
    for (std::int32_t time : selectedCircles) line += std::to_string(time) + ",";
    Log::debug(line);
}

void CameraScript::resumePlay() {
    isPaused = false;
    // Between steps the song stays silent after a resume; startNextStepWithDelay() is waiting on
    // isPaused and starts it in its turn.
    if (audioSource && isStarted && !isLevelEnded) audioSource->play();
    if (gramaphoneDiskAnimator != nullptr && isStarted && !isLevelEnded) gramaphoneDiskAnimator->speed = 1;
}

void CameraScript::onResumeClick() {
    if (pauseFlow != nullptr) pauseFlow->hidePauseDialog();
    // A tutorial hint is answered through here, and the note must move on at once, so there is no
    // countdown.
    if (getIsTutorial()) {
        resumePlay();
        return;
    }
    startSequence(showCounterAndResume());
}

Sequence CameraScript::showCounterAndResume() {
    // A starter circle already on screen is running its own count, so a second one is not laid
    // over it.
    if (StarterCircleScript == nullptr || StarterCircleScript->isShowing()) {
        resumePlay();
        co_return;
    }
    StarterCircleScript->showAgain(false, false, std::nullopt);
    // Four beats of 0.8 s hold the play for 3.2 s. The beat with index 3 is marked as the last,
    // and isPaused stays set until the loop is over.
    for (int beat = 0; beat < kResumeBeats; ++beat) {
        co_await wait(kResumeBeatSeconds);
        StarterCircleScript->OnPrimarryStarterBeat(beat == kResumeBeats - 1, beat);
    }
    resumePlay();
}

// ---- miss report ----

void CameraScript::createAndReleaseNegetiveScore(int, Vec2 position) {
    // Counts absorbed errors too, so it can exceed the errors that cost the player something.
    ++missReports;
    const PlaySession::ErrorOutcome outcome = session().reportError(isFastBoosterEnabled || isShieldBoosterEnabled);
    if (outcome == PlaySession::ErrorOutcome::Absorbed) return;
    flashLane(position);
    if (outcome == PlaySession::ErrorOutcome::Failed) failPlay();
}

void CameraScript::flashLane(Vec2 position) {
    // The lane is found from the x of the position, so an error flashes the lane it happened in
    // whoever reported it.
    Node* warning = warningOfLane(getColumnNumByPosiyionFromRight(position));
    if (warning == nullptr) return;
    warning->setActive(true);
    startSequence(disactiveAfter(kWarningSeconds, warning));
}

Node* CameraScript::warningOfLane(int laneFromRight) const {
    // Lanes count from 1 at the right. A number outside 1 to 6 has no image and gives null.
    switch (laneFromRight) {
        case 1: return warning1;
        case 2: return warning2;
        case 3: return warning3;
        case 4: return warning4;
        case 5: return warning5;
        case 6: return warning6;
        default: return nullptr;
    }
}

void CameraScript::failPlay() {
    // The song stops before the failure is shown, so no further notes are released behind the
    // dialog.
    pause();
    ++failures;
    if (failureFlow != nullptr) failureFlow->showFailure(0.6F, session().numOfFailResumeHeart());
}

Sequence CameraScript::disactiveAfter(double seconds, Node* object) {
    // The node is held by plain pointer across the wait and must still exist afterwards; lane
    // buttons therefore hide their unused error image instead of destroying it.
    co_await wait(seconds);
    if (object != nullptr) object->setActive(false);
}

}  // namespace beatfall
