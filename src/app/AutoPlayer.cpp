#include "app/AutoPlayer.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

#include "app/AutoPlayDialogs.h"
#include "app/IdlePlayer.h"
#include "app/PerfectPlayer.h"
#include "app/RandomPlayer.h"
#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "level/CameraScript.h"
#include "level/SizeUtils.h"
#include "level/StarterCircleCanvasScript.h"
#include "level/rules/LevelLength.h"
#include "play/BoosterPanelScript.h"
#include "play/InGameTotalScoreScript.h"
#include "play/NegetiveCountScript.h"
#include "play/RewardsCanvasScript.h"
#include "play/rules/EndOfPlayFlow.h"
#include "play/rules/PlaySession.h"
#include "screens/PlayScreenLayout.h"

namespace beatfall {
namespace {

// A tap clicks its button a frame or two after it went down: what it brought about shows after these.
constexpr int kSettleFrames = 3;
// A player looks at the counted-up score a moment before reaching for the gift.
constexpr double kLookAtResultsSeconds = 1.0;

}  // namespace

AutoPlayer& AutoPlayer::addTo(Node& node, std::string_view playerSpec, int stepsWanted) {
    if (playerSpec == "perfect") return node.addComponent<PerfectPlayer>(stepsWanted);
    if (playerSpec == "none") return node.addComponent<IdlePlayer>(stepsWanted);
    constexpr std::string_view kRandom = "random:";
    if (playerSpec.substr(0, kRandom.size()) == kRandom) {
        const std::string_view digits = playerSpec.substr(kRandom.size());
        std::uint64_t seed = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
        // The whole remainder must be a number that fits: "random:12" gives seed 12, while
        // "random:", "random:12x" and "random:-1" fall through to the exception.
        if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty()) {
            return node.addComponent<RandomPlayer>(stepsWanted, seed);
        }
    }
    throw std::invalid_argument("unknown player \"" + std::string(playerSpec) +
                                "\": use perfect, none or random:SEED (SEED a whole number)");
}

AutoPlayer& AutoPlayer::joinPlayScreen(Scene& playScreen, std::string_view playerSpec, int stepsWanted) {
    return addTo(playScreen.world().addChild("AutoPlayer"), playerSpec, stepsWanted);
}

std::shared_ptr<const AudioClip> AutoPlayer::silentClipFor(const MusicItem& level) {
    // A low rate keeps a long song small; the clock only needs the frame count. An end no song reaches is refused
    // before a play is opened (LevelLength); the clip is never made longer than the longest level in any case.
    constexpr int kRate = 8000;
    const std::int32_t end = std::clamp<std::int32_t>(level.endTime, 0, LevelLength::kLongestMilliseconds);
    // One second of silence follows the level's end: an end time of 60000 gives 61000
    // milliseconds, or 488000 frames.
    const auto milliseconds = static_cast<std::size_t>(end) + 1000;
    const std::size_t frames = milliseconds * kRate / 1000;
    return std::make_shared<const AudioClip>("silence", 1, kRate, std::vector<float>(frames, 0.0F));
}

AutoPlayer::AutoPlayer(int stepsWanted) : stepsWanted_(stepsWanted) { fingers_.reserve(16); }
// The session is dropped in onDestroy, so a second call from here finds none and removes nothing.
AutoPlayer::~AutoPlayer() { onDestroy(); }

void AutoPlayer::start() {
    camera_ = PlayScreenLayout::cameraScriptOf(scene());
    if (camera_ == nullptr) return;
    // The player keeps its own hold on the session so that it can still take itself off the
    // listeners in onDestroy.
    session_ = camera_->sharedSession();
    session_->addListener(*this);
}

void AutoPlayer::onDestroy() {
    // The camera may be gone already; the session is shared and still here. A play that earned nothing goes on
    // to the menu once its end is asked for, and that is the way through it.
    if (session_ && following_ && endAsked_ && session_->getLevelCount() <= 0) watch_->through = true;
    watch_->gone = true;
    if (session_) session_->removeListener(*this);
    session_.reset();
}

void AutoPlayer::onPlayEvent(const PlayEvent& event) {
    if (event.kind == PlayEvent::Kind::StepEnded) ++stepsPlayed_;
}

// Unless this is called, update sets through_ as soon as the play is over and no dialog is
// handled.
void AutoPlayer::followThrough(FailureChoice onFail) {
    following_ = true;
    onFail_ = onFail;
}

void AutoPlayer::update() {
    if (camera_ == nullptr || through_) return;
    followPlay();
    publish();
}

void AutoPlayer::publish() {
    watch_->finished = finished_;
    watch_->through = through_;
    watch_->result = playFigures();
}

void AutoPlayer::followPlay() {
    const std::int32_t nextClock = predictNextClock();
    liftFingers(nextClock);
    if (finished_) {
        if (stage_ == Stage::Results) {
            followResults();
        } else {
            followEnding();
        }
        return;
    }
    if (stage_ == Stage::Resuming) return followResume();
    followSteps();
    if (finished_) {
        liftFingers(CameraScript::kNoMoreEntries);
        if (!following_) through_ = true;
        return;
    }
    if (camera_->hasStarted() && !camera_->hasLevelEnded()) planTouches(*camera_, nextClock);
}

double AutoPlayer::clockScale() const {
    return camera_->isFastPlayClock() ? camera_->fastPlayScale() : 1.0;
}

std::int32_t AutoPlayer::predictNextClock() const {
    const AudioSource* audio = camera_->audioSource.get();
    if (audio == nullptr || !audio->clip()) return 0;
    // The song moves on by one frame × pitch before the next frame reads it (the headless device's step).
    const double ahead = audio->isPlaying() ? engine().time().frameTime() * audio->pitch() : 0.0;
    // With the song at 10.0 s, a frame of 0.02 s, and pitch and scale both 1, this converts 10020
    // milliseconds.
    return CameraScript::toClockMillis((audio->time() + ahead) * clockScale() * 1000.0);
}

// Turns a song clock into an input time, the reverse of the prediction above. With the song at
// 10000 ms and a rate of 1000 ms per second, clock 10010 lies 0.01 s from now; a clock already
// past gives now.
double AutoPlayer::instantOfClock(std::int32_t clock) const {
    const double now = engine().input().frameInstant();
    const AudioSource* audio = camera_ != nullptr ? camera_->audioSource.get() : nullptr;
    if (audio == nullptr || !audio->clip() || !audio->isPlaying()) return now;
    const double millisecondsPerSecond = audio->pitch() * clockScale() * 1000.0;
    // Written as a negation so that a NaN rate is turned away along with zero and negative ones,
    // before the division.
    if (!(millisecondsPerSecond > 0)) return now;
    const double songMs = audio->time() * clockScale() * 1000.0;
    return std::max(now, now + (clock - songMs) / millisecondsPerSecond);
}

bool AutoPlayer::failedAgain() const { return camera_->failureCount() > failuresSeen_; }

void AutoPlayer::playIsOver() {
    if (!finished_) camera_->recordChoice(Replay::ChoiceKind::EndGame);
    replay_ = camera_->replayRecorder().finished();
    watch_->replay = replay_;
    finished_ = true;
    stage_ = Stage::Ending;
}

void AutoPlayer::followSteps() {
    CameraScript& camera = *camera_;

    if (failedAgain()) {
        failuresSeen_ = camera.failureCount();
        if (following_ && onFail_ != FailureChoice::End) {
            stage_ = Stage::Resuming;
            tapped_ = false;
            return;
        }
        playIsOver();
        return;
    }
    if (CameraScript::getIsTutorial() && camera.hasLevelEnded()) {
        playIsOver();
        return;
    }
    if (stepsWanted_ > 0 && stepsPlayed_ >= stepsWanted_) {
        playIsOver();
        return;
    }
    if (playPressPending_) {
        if (camera.hasStarted() && !camera.isAtFinalPrompt()) playPressPending_ = false;
        return;
    }
    if (camera.isAtFinalPrompt()) {
        if (stepsWanted_ > stepsPlayed_) {
            pressPlayButton();
        } else {
            playIsOver();
        }
        return;
    }
    if (!camera.hasStarted()) {
        takeBoosters();
        pressPlayButton();
    }
}

void AutoPlayer::takeBoosters() {
    if (boostersWanted_.empty()) return;
    auto* panel = dynamic_cast<BoosterPanelScript*>(camera_->boosterFlow);
    for (const BoosterKind kind : boostersWanted_) {
        if (panel != nullptr && !panel->isBoosterSelected(kind)) panel->onToggleClicked(kind);
        if (panel == nullptr || !panel->isBoosterSelected(kind)) {
            // The command refuses boosters the wallet or the play does not offer before it starts.
            throw std::runtime_error("a booster asked for could not be chosen on the booster panel");
        }
    }
    boostersWanted_.clear();
}

// Runs in two passes: first wait for the buttons and tap the chosen one, then, once the tap has
// settled, judge by the dialog whether the play goes on.
void AutoPlayer::followResume() {
    if (settling()) return;
    const AutoPlayDialogs dialogs(*camera_);
    if (tapped_) {
        if (!dialogs.failureShown()) {
            // Paid or watched: the count-down runs and the play goes on.
            ++resumes_;
            stage_ = Stage::Playing;
            return;
        }
        // A video still loading or playing is no refusal yet, so the verdict waits.
        if (dialogs.videoBusy()) return;
        // Too few coins, no video ready, or a video closed before its end: the play cannot go on.
        playIsOver();
        return;
    }
    if (!dialogs.failureButtonsShown()) return;
    Node* button = onFail_ == FailureChoice::Coins ? dialogs.coinsButton() : dialogs.videoButton();
    if (button == nullptr) {
        // Not offered at this failure.
        playIsOver();
        return;
    }
    tapButton(*button);
    tapped_ = true;
}

void AutoPlayer::followEnding() {
    if (!following_ || settling()) return;
    const AutoPlayDialogs dialogs(*camera_);
    if (dialogs.resultsShown()) {
        stage_ = Stage::Results;
        tapped_ = false;
        waitedSeconds_ = 0;
        return;
    }
    // The tutorial's end asks for the results itself.
    if (CameraScript::getIsTutorial() && camera_->hasLevelEnded()) endAsked_ = true;
    if (endAsked_) {
        // Nothing earned: the end leads to the menu, and there is nothing to settle.
        if (session_ && session_->getLevelCount() <= 0) through_ = true;
        return;
    }
    if (Node* back = dialogs.storeBackButton()) return tapButton(*back);
    if (dialogs.failureShown()) {
        if (Node* end = dialogs.endGameButton()) {
            tapButton(*end);
            endAsked_ = true;
        }
        return;
    }
    StarterCircleCanvasScript* starter = camera_->StarterCircleScript;
    if (camera_->isAtFinalPrompt() && starter != nullptr && starter->endGameCircleImage != nullptr &&
        starter->endGameCircleImage->activeInHierarchy()) {
        tapButton(*starter->endGameCircleImage);
    } else if (camera_->endOfPlayFlow != nullptr) {
        // Stopped between two steps, where no end button shows: what the end button does.
        camera_->endOfPlayFlow->onEndGame();
    }
    endAsked_ = true;
}

void AutoPlayer::followResults() {
    if (settling()) return;
    const AutoPlayDialogs dialogs(*camera_);
    if (!dialogs.countUpFinished()) return;
    if (tapped_) {
        // After the tap this is asked again every update, so the player is through only once a
        // reward or second data panel shows.
        through_ = dialogs.giftCollected();
        return;
    }
    // Counts only frames after the count-up finished; at 0.02 s a frame the wait is about 50
    // updates.
    waitedSeconds_ += engine().time().frameTime();
    if (waitedSeconds_ < kLookAtResultsSeconds) return;
    Node* gift = dialogs.giftButton();
    // No gift on offer after the wait means there is nothing left to tap.
    if (gift == nullptr) {
        through_ = true;
        return;
    }
    tapButton(*gift);
    tapped_ = true;
}

void AutoPlayer::tapButton(const Node& button) {
    const Canvas& canvas = engine().canvas();
    tapScreen(canvas.canvasToScreen(canvas.positionOf(button)));
    settleFrames_ = kSettleFrames;
}

// Each call uses up one frame of the wait, so call it once per update. After a tap three calls
// return true and the fourth lets the stage act.
bool AutoPlayer::settling() {
    if (settleFrames_ <= 0) return false;
    --settleFrames_;
    return true;
}

void AutoPlayer::pressPlayButton() {
    StarterCircleCanvasScript* starter = camera_->StarterCircleScript;
    if (starter == nullptr || starter->playButton == nullptr || !starter->playButton->activeInHierarchy()) {
        // No button to press (a layout without the starter circle): press it the way the button would.
        camera_->onPlayButtonClick();
        return;
    }
    const Canvas& canvas = engine().canvas();
    // Tapped without tapButton, so no settle frames are set; playPressPending_ holds back further
    // presses instead.
    tapScreen(canvas.canvasToScreen(canvas.positionOf(*starter->playButton)));
    playPressPending_ = true;
}

// A liftAt of 0 makes the press a tap; any other value is the song clock the finger is held to.
// kNow stamps the press with the current frame, otherwise its instant is worked out from pressAt.
void AutoPlayer::pressLane(float laneX, std::int32_t liftAt, std::int32_t pressAt) {
    // The centre of a button resting on the bottom edge, with the origin mid-screen: a height of 2
    // on a screen 10 high gives -4.
    const float buttonY = SizeUtils::kButtonHeight / 2.0F - SizeUtils::getScreenSizeInSpace().y / 2.0F;
    const Vec2 screen = engine().camera().worldToScreen({laneX, buttonY});
    const int id = nextFingerId_++;
    const double at = pressAt == kNow ? engine().input().frameInstant() : instantOfClock(pressAt);
    engine().input().fingerDown(id, screen, at);
    fingers_.push_back({id, screen, liftAt, liftAt == 0});
}

void AutoPlayer::tapScreen(Vec2 screen) {
    const int id = nextFingerId_++;
    engine().input().fingerDown(id, screen, engine().input().frameInstant());
    fingers_.push_back({id, screen, 0, true});
}

void AutoPlayer::liftFingers(std::int32_t nextClock) {
    // A tap went down in the last update and lifts now; a hold stays until the clock passes its end.
    std::erase_if(fingers_, [&](const Finger& finger) {
        // A hold with liftAt 5000 stays down at clock 5000 and lifts at 5001.
        if (!finger.tap && nextClock <= finger.liftAt) return false;
        engine().input().fingerUp(finger.id, finger.screen, engine().input().frameInstant());
        return true;
    });
}

AutoPlayResult AutoPlayer::result() const {
    AutoPlayResult result = playFigures();
    if (camera_ != nullptr) addStoredFigures(result);
    return result;
}

void AutoPlayer::addStoredFigures(AutoPlayResult& result) {
    result.coins = HeartUtils::getCoinCount();
    result.hearts = HeartUtils::getHeartCount();
    result.best = DBUtils::getMusicBest(CameraScript::getCurrentMusicItem().id, CameraScript::getMsl());
}

AutoPlayResult AutoPlayer::playFigures() const {
    AutoPlayResult result;
    result.stepsPlayed = stepsPlayed_;
    result.frames = engine().time().frameCount();
    if (camera_ == nullptr) return result;
    const PlaySession& session = camera_->session();
    result.score = session.scoreNum();
    result.rewardLevel = session.getLevelCount();
    result.errors = session.allowance().numOfNegetives();
    result.misses = camera_->missReportCount();
    result.failed = camera_->failureCount() > 0;
    result.resumes = resumes_;
    return result;
}

}  // namespace beatfall
