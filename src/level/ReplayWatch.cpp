#include "level/ReplayWatch.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/runtime/Engine.h"
#include "level/CameraScript.h"
#include "level/ColorUtils.h"
#include "level/SizeUtils.h"
#include "play/rules/EndOfPlayFlow.h"
#include "play/rules/FailureOffer.h"
#include "play/rules/PlaySession.h"
#include "play/rules/RulesPlay.h"

namespace beatfall {
namespace {

// Replay times are kept to the microsecond: an event at a frame's very reading waits for the next frame, as the
// rules' judge takes it.
constexpr double kTimeResolutionMs = 0.0005;
// The heard song is put back on the watched clock when it strays further than this.
constexpr double kHeardDriftSeconds = 0.04;

double millisOf(const Replay::Event& event) { return static_cast<double>(event.atMicros) / 1000.0; }

}  // namespace

double ReplayWatch::frameStepOf(const Replay& replay) {
    return replay.frameSeconds > 0 ? replay.frameSeconds : RulesPlay::kDefaultFrameSeconds;
}

ReplayWatch::ReplayWatch(Replay replay, CameraScript& camera, std::shared_ptr<Mixer> songMixer)
    : replay_(std::move(replay)), camera_(camera), songMixer_(std::move(songMixer)) {
    failureDialog_ = camera_.failureFlow;
    boosterPanel_ = camera_.boosterFlow;
    camera_.failureFlow = this;
    camera_.boosterFlow = this;
    camera_.driver = this;
}

ReplayWatch::~ReplayWatch() { onDestroy(); }

std::shared_ptr<Mixer> ReplayWatch::makeSongMixer() { return std::make_shared<Mixer>(); }

void ReplayWatch::start() {
    if (boosterPanel_ != nullptr) boosterPanel_->hideBoosterPanel();
    platform_ = &engine().platform();
    platform_->setFixedFrameStep(frameStepOf(replay_));
    heard_ = engine().mixer().createSource();
    heard_->setGroup(SoundGroup::Music);
}

// The lanes, the palette's shuffles and the failure dialog's draw come from where the replay's random source stood
// when the recorded play's controller started (the controller may start before this component does).
void ReplayWatch::restorePlayStart() {
    ColorUtils::setLastColorIndex(replay_.paletteIndex);
    if (!replay_.randomState.empty() && !engine().random().restore(replay_.randomState)) {
        Log::warning("the watched replay's random state does not read; its lanes will differ");
    }
}

// The controller goes with the same screen, perhaps first: it is not touched here.
void ReplayWatch::onDestroy() {
    if (heard_) heard_->stop();
    heard_.reset();
    if (platform_ != nullptr) platform_->setFixedFrameStep(0);
    platform_ = nullptr;
}

// ---- the frame ----

void ReplayWatch::beginPlayFrame() {
    // The song moves by the frame as the headless device moves it, before the frame reads its clock.
    const double step = engine().time().frameTime();
    songMixer_->advance(step);
    instant_ += step;
    takeChoices();
    putDownLaneEvents();
    lanes_.beginFrame(instant_);
}

void ReplayWatch::update() { followWithHeardSong(); }

const Replay::Event* ReplayWatch::nextEvent() const {
    return next_ < replay_.events.size() ? &replay_.events[next_] : nullptr;
}

bool ReplayWatch::nextIsChoice(Replay::ChoiceKind kind) const {
    const Replay::Event* event = nextEvent();
    return event != nullptr && event->kind == Replay::EventKind::Choice &&
           event->lane == static_cast<std::uint8_t>(kind);
}

void ReplayWatch::takeChoices() {
    if (over_) return;
    if (!camera_.hasStarted()) return pressPlay();
    if (failed_) {
        if (engine().time().reached(failureAnsweredAt_)) answerFailure();
        return;
    }
    if (camera_.isAtFinalPrompt()) {
        if (!nextIsChoice(Replay::ChoiceKind::PlayButton)) return end();
        ++next_;
        camera_.onPlayButtonClick();
        return;
    }
    // A step that ends with the replay's end, or where the replay ended the play.
    if (camera_.hasLevelEnded()) {
        const Replay::Event* event = nextEvent();
        if (event == nullptr ||
            (nextIsChoice(Replay::ChoiceKind::EndGame) && event->step <= camera_.currentStep() + 1)) {
            end();
        }
    }
}

// The play starts with the play button's press; what a replay holds before it was never part of the play.
void ReplayWatch::pressPlay() {
    while (nextEvent() != nullptr && !nextIsChoice(Replay::ChoiceKind::PlayButton)) ++next_;
    if (nextEvent() == nullptr) return end();
    ++next_;
    camera_.isFastBoosterEnabled = (replay_.boosters & Replay::kFastBooster) != 0;
    camera_.isShieldBoosterEnabled = (replay_.boosters & Replay::kShieldBooster) != 0;
    camera_.session().chooseErrorBooster((replay_.boosters & Replay::kErrorBooster) != 0);
    camera_.onPlayButtonClick();
}

// Every event of the step in force that the song clock has passed by this frame's reading comes down now, at the
// instant the clock read its moment: the lane buttons judge it where the circles were then.
void ReplayWatch::putDownLaneEvents() {
    const AudioSource* song = camera_.audioSource.get();
    if (over_ || !camera_.hasStarted() || camera_.isHalted() || song == nullptr || !song->isPlaying()) return;
    const double songMs = song->time() * 1000.0;
    const double msPerSecond = song->pitch() * 1000.0;
    bool endDue = false;
    while (const Replay::Event* event = nextEvent()) {
        const bool earlierStep = event->step < camera_.currentStep();
        if (!earlierStep && (event->step > camera_.currentStep() || millisOf(*event) >= songMs - kTimeResolutionMs)) break;
        ++next_;
        if (event->kind == Replay::EventKind::Choice) {
            if (event->lane == static_cast<std::uint8_t>(Replay::ChoiceKind::EndGame)) {
                endDue = true;
                break;
            }
            continue;
        }
        const double before = msPerSecond > 0 ? (songMs - millisOf(*event)) / msPerSecond : 0.0;
        laneEvent(*event, earlierStep ? instant_ : instant_ - before);
    }
    if (endDue) end();
}

void ReplayWatch::laneEvent(const Replay::Event& event, double instant) {
    if (event.lane < 1 || event.lane >= fingersOnLane_.size()) return;
    std::deque<int>& fingers = fingersOnLane_[event.lane];
    const Rect button = SizeUtils::geometry().buttonArea(event.lane);
    const Vec2 screen = engine().camera().worldToScreen(button.center);
    if (event.kind == Replay::EventKind::Press) {
        const int id = nextFingerId_++;
        lanes_.fingerDown(id, screen, instant);
        fingers.push_back(id);
    } else if (!fingers.empty()) {
        lanes_.fingerUp(fingers.front(), screen, instant);
        fingers.pop_front();
    }
}

// ---- the failure and the end ----

void ReplayWatch::setFailureText(const std::string& text) {
    if (failureDialog_ != nullptr) failureDialog_->setFailureText(text);
}

void ReplayWatch::showFailure(float, std::int32_t resumePrice) {
    // The failure dialog draws whether to offer a video; the watched play draws the same, to stay on its lanes.
    FailureOffer::draw(resumePrice, engine().random(), 0);
    failed_ = true;
    failureAnsweredAt_ = engine().time().gameTime() + kFailureStandsSeconds;
}

void ReplayWatch::answerFailure() {
    failed_ = false;
    if (!nextIsChoice(Replay::ChoiceKind::ResumeWithCoins) && !nextIsChoice(Replay::ChoiceKind::ResumeWithVideo)) {
        return end();
    }
    ++next_;
    camera_.clearInPageCircle();
    camera_.session().resumeAfterFailure();
    camera_.startResumeCountdown();
}

void ReplayWatch::end() {
    if (over_) return;
    over_ = true;
    for (std::size_t lane = 1; lane < fingersOnLane_.size(); ++lane) {
        for (int id : fingersOnLane_[lane]) lanes_.fingerUp(id, {}, instant_);
        fingersOnLane_[lane].clear();
    }
    if (camera_.endOfPlayFlow != nullptr) camera_.endOfPlayFlow->onEndGame();
}

// ---- what the player sees and hears ----

void ReplayWatch::hideBoosterPanel() {
    if (boosterPanel_ != nullptr) boosterPanel_->hideBoosterPanel();
}
void ReplayWatch::showFastPlayVisuals(bool shown) {
    if (boosterPanel_ != nullptr) boosterPanel_->showFastPlayVisuals(shown);
}
void ReplayWatch::showShieldSeconds(int seconds) {
    if (boosterPanel_ != nullptr) boosterPanel_->showShieldSeconds(seconds);
}
void ReplayWatch::removeShieldEffect() {
    if (boosterPanel_ != nullptr) boosterPanel_->removeShieldEffect();
}

// The watched song plays on a mixer no device hears; the engine's mixer plays it along, put back on its clock when
// it strays (a device's buffers never keep exact step with the frames).
void ReplayWatch::followWithHeardSong() {
    const AudioSource* song = camera_.audioSource.get();
    if (!heard_ || song == nullptr) return;
    if (heard_->clip() != song->clip()) heard_->setClip(song->clip());
    if (!song->clip()) return;
    heard_->setPitch(song->pitch());
    heard_->setVolume(song->volume());
    if (!song->isPlaying()) {
        if (heard_->isPlaying()) heard_->pause();
        return;
    }
    if (std::abs(heard_->time() - song->time()) > kHeardDriftSeconds) heard_->setTime(song->time());
    if (!heard_->isPlaying()) heard_->play();
}

}  // namespace beatfall
