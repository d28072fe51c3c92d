#include "app/AutoPlayer.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

#include "app/IdlePlayer.h"
#include "app/PerfectPlayer.h"
#include "app/RandomPlayer.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "level/CameraScript.h"
#include "level/SizeUtils.h"
#include "level/StarterCircleCanvasScript.h"
#include "level/rules/LevelLength.h"
#include "play/InGameTotalScoreScript.h"
#include "play/NegetiveCountScript.h"
#include "play/RewardsCanvasScript.h"
#include "play/rules/PlaySession.h"
#include "screens/PlayScreenLayout.h"

namespace beatfall {

AutoPlayer& AutoPlayer::addTo(Node& node, std::string_view playerSpec, int stepsWanted) {
    if (playerSpec == "perfect") return node.addComponent<PerfectPlayer>(stepsWanted);
    if (playerSpec == "none") return node.addComponent<IdlePlayer>(stepsWanted);
    constexpr std::string_view kRandom = "random:";
    if (playerSpec.substr(0, kRandom.size()) == kRandom) {
        const std::string_view digits = playerSpec.substr(kRandom.size());
        std::uint64_t seed = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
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
    const auto milliseconds = static_cast<std::size_t>(end) + 1000;
    const std::size_t frames = milliseconds * kRate / 1000;
    return std::make_shared<const AudioClip>("silence", 1, kRate, std::vector<float>(frames, 0.0F));
}

AutoPlayer::AutoPlayer(int stepsWanted) : stepsWanted_(stepsWanted) { fingers_.reserve(16); }
AutoPlayer::~AutoPlayer() { onDestroy(); }

void AutoPlayer::start() {
    camera_ = PlayScreenLayout::cameraScriptOf(scene());
    if (camera_ == nullptr) return;
    session_ = camera_->sharedSession();
    session_->addListener(*this);
}

void AutoPlayer::onDestroy() {
    if (session_) session_->removeListener(*this);
    session_.reset();
}

void AutoPlayer::onPlayEvent(const PlayEvent& event) {
    if (event.kind == PlayEvent::Kind::StepEnded) ++stepsPlayed_;
}

void AutoPlayer::update() {
    if (camera_ == nullptr || finished_) return;
    const std::int32_t nextClock = predictNextClock();
    liftFingers(nextClock);
    followSteps();
    if (finished_) {
        liftFingers(CameraScript::kNoMoreEntries);
        return;
    }
    if (camera_->isStarted && !camera_->isLevelEnded) planTouches(*camera_, nextClock);
}

double AutoPlayer::clockScale() const {
    return camera_->isFastBoosterEnabled && camera_->fastMusicAudioSource && camera_->fastMusicAudioSource->clip()
               ? camera_->fastMusicScale
               : 1.0;
}

std::int32_t AutoPlayer::predictNextClock() const {
    const AudioSource* audio = camera_->audioSource.get();
    if (audio == nullptr || !audio->clip()) return 0;
    // The song moves on by one frame × pitch before the next frame reads it (the headless device's step).
    const double ahead = audio->isPlaying() ? engine().time().frameTime() * audio->pitch() : 0.0;
    return CameraScript::toClockMillis((audio->time() + ahead) * clockScale() * 1000.0);
}

double AutoPlayer::instantOfClock(std::int32_t clock) const {
    const double now = engine().input().frameInstant();
    const AudioSource* audio = camera_ != nullptr ? camera_->audioSource.get() : nullptr;
    if (audio == nullptr || !audio->clip() || !audio->isPlaying()) return now;
    const double millisecondsPerSecond = audio->pitch() * clockScale() * 1000.0;
    if (!(millisecondsPerSecond > 0)) return now;
    const double songMs = audio->time() * clockScale() * 1000.0;
    return std::max(now, now + (clock - songMs) / millisecondsPerSecond);
}

void AutoPlayer::followSteps() {
    CameraScript& camera = *camera_;

    if (camera.failures > 0 || (CameraScript::getIsTutorial() && camera.isLevelEnded)) {
        finished_ = true;
        return;
    }
    if (stepsWanted_ > 0 && stepsPlayed_ >= stepsWanted_) {
        finished_ = true;
        return;
    }
    if (playPressPending_) {
        if (camera.isStarted && !camera.isAtFinalPrompt()) playPressPending_ = false;
        return;
    }
    if (camera.isAtFinalPrompt()) {
        if (stepsWanted_ > stepsPlayed_) {
            pressPlayButton();
        } else {
            finished_ = true;
        }
        return;
    }
    if (!camera.isStarted) pressPlayButton();
}

void AutoPlayer::pressPlayButton() {
    StarterCircleCanvasScript* starter = camera_->StarterCircleScript;
    if (starter == nullptr || starter->playButton == nullptr || !starter->playButton->activeInHierarchy()) {
        // No button to press (a layout without the starter circle): press it the way the button would.
        camera_->onPlayButtonClick();
        return;
    }
    const Canvas& canvas = engine().canvas();
    tapScreen(canvas.canvasToScreen(canvas.positionOf(*starter->playButton)));
    playPressPending_ = true;
}

void AutoPlayer::pressLane(float laneX, std::int32_t liftAt, std::int32_t pressAt) {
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
        if (!finger.tap && nextClock <= finger.liftAt) return false;
        engine().input().fingerUp(finger.id, finger.screen, engine().input().frameInstant());
        return true;
    });
}

AutoPlayResult AutoPlayer::result() const {
    AutoPlayResult result;
    result.stepsPlayed = stepsPlayed_;
    result.frames = engine().time().frameCount();
    if (camera_ == nullptr) return result;
    const PlaySession& session = camera_->session();
    result.score = session.scoreNum();
    result.rewardLevel = session.getLevelCount();
    result.errors = session.allowance().numOfNegetives();
    result.misses = camera_->missReports;
    result.failed = camera_->failures > 0;
    return result;
}

}  // namespace beatfall
