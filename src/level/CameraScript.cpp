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
#include "level/ChangeColorEventData.h"
#include "level/ChangeSizeEventData.h"
#include "level/CircleFactory.h"
#include "level/CircleScript.h"
#include "level/ColorUtils.h"
#include "level/EventManager.h"
#include "level/PlayFlowHandlers.h"
#include "level/SizeUtils.h"
#include "level/StarterCircleCanvasScript.h"
#include "play/InGameTotalScoreScript.h"
#include "play/NegetiveCountScript.h"
#include "play/RewardsCanvasScript.h"

namespace beatfall {
namespace {

constexpr double kWarningSeconds = 0.3;
constexpr double kFastPlaySongSeconds = 5.43;
constexpr double kFastPlayTimeScale = 20;
constexpr double kResumeBeatSeconds = 0.8;
constexpr int kResumeBeats = 4;
constexpr std::int32_t kTutorialFadeLeadMs = 2500;
constexpr float kSlowColorSeconds = 1.4F;
constexpr float kFastColorSeconds = 0.01F;
constexpr const char* kColorEvent = "changeColorEvent";
constexpr const char* kSizeEvent = "changeSizeEvent";
constexpr double kPlayedOutToleranceSeconds = 0.001;

// Song lists are compared as C# ints: a difference wraps instead of overflowing.
std::int32_t minus(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t entryOrEnd(const std::vector<std::int32_t>& list, std::int32_t index, std::int32_t lookAhead = 0) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return CameraScript::kNoMoreEntries;
    return minus(list[static_cast<std::size_t>(index)], lookAhead);
}

// The lane another circle takes when the random pick repeats the lane it must avoid (indices into randomLevels).
int substituteLane(int laneIndex) {
    static constexpr int kSubstitutes[] = {2, 3, 0, 1, 2, 3};
    if (laneIndex < 0 || laneIndex >= 6) return 0;
    return kSubstitutes[laneIndex];
}

void colorTree(Node* node, Color color) {
    if (node == nullptr) return;
    if (node->sprite) node->sprite->color = color.withAlpha(node->sprite->color.a);
    for (const auto& child : node->children()) colorTree(child.get(), color);
}

CircleScript* circleOf(Node* node) {
    for (Node* at = node; at != nullptr; at = at->parent()) {
        if (auto* circle = at->getComponent<CircleScript>()) return circle;
    }
    return nullptr;
}

}  // namespace

// ---- class-wide state ----

CameraScript::LevelState& CameraScript::levelState() {
    static LevelState state;
    return state;
}

void CameraScript::setMusicData(const MusicItem& musicItem, std::string leaderboardId, std::int64_t msl,
                                std::shared_ptr<const AudioClip> audioClip, bool isTutorial, std::int32_t level) {
    LevelState& state = levelState();
    state.currentMusicItem = musicItem;
    state.leaderboardId = std::move(leaderboardId);
    state.msl = msl;
    state.currentAudioClip = std::move(audioClip);
    state.isTutorial = isTutorial;
    dificaulty = level;
}

void CameraScript::unloadData() {
    LevelState& state = levelState();
    state.currentAudioClip.reset();
    state.currentMusicItem = MusicItem{};
}

MusicItem& CameraScript::getCurrentMusicItem() { return levelState().currentMusicItem; }
const std::string& CameraScript::getCurrentLeaderboardId() { return levelState().leaderboardId; }
std::int64_t CameraScript::getMsl() { return levelState().msl; }
bool CameraScript::getIsTutorial() { return levelState().isTutorial; }
std::shared_ptr<const AudioClip> CameraScript::getCurrentAudioClip() { return levelState().currentAudioClip; }

int CameraScript::getColumnNumByPosiyionFromRight(Vec2 position) {
    if (dificaulty < 1 || dificaulty > 3) return 0;
    // Read in place: every new circle asks once for its lane colour.
    if (!randomLevels.empty()) return SizeUtils::getColumnNumFromRight(position.x, randomLevels);
    return SizeUtils::getColumnNumFromRight(position.x, SizeUtils::getLaneCenters());
}

std::int32_t CameraScript::toClockMillis(double milliseconds) {
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    if (std::isnan(milliseconds) || std::isinf(milliseconds)) return std::numeric_limits<std::int32_t>::min();
    if (milliseconds >= kMax) return std::numeric_limits<std::int32_t>::max();
    if (milliseconds <= kMin) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(milliseconds);
}

// ---- component ----

CameraScript::CameraScript() = default;
CameraScript::~CameraScript() = default;

void CameraScript::onEnable() {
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
    if (!audioSource) audioSource = engine().mixer().createSource();
    onEnable();
    if (flow != nullptr) flow->onPlayScreenStarted(getIsTutorial(), dificaulty);
    speed = kStartSpeed;
    currentColor = &ColorUtils::getCurrentGameColor();
    randomLevels = SizeUtils::getLaneCenters();
    setLaneImages();
    if (currentColor != nullptr) colorTree(lines, currentColor->lines);
    const float height = SizeUtils::getScreenSizeInSpace().y;
    circlesStartPosY = height * 0.5F + SizeUtils::getCircleWidthInSpace() * 0.5F + SizeUtils::getCircleCenterOffset().y;
    resetGameDataForCurrentLevel();
}

void CameraScript::setLaneImages() {
    // Medium draws six lanes, hard five; easy keeps the screen's own four-lane images.
    auto swapTo = [](Node*& inForce, Node* replacement) {
        if (replacement == nullptr) return;
        if (inForce != nullptr && inForce != replacement) inForce->setActive(false);
        replacement->setActive(true);
        inForce = replacement;
    };
    for (Node* spare : {lines5, lines6, linesOverlay5, linesOverlay6, buttons5, buttons6}) {
        if (spare != nullptr && spare != lines && spare != linesOverlay && spare != bgBtns) spare->setActive(false);
    }
    if (dificaulty == 2) {
        swapTo(lines, lines6);
        swapTo(linesOverlay, linesOverlay6);
        swapTo(bgBtns, buttons6);
    } else if (dificaulty == 3) {
        swapTo(lines, lines5);
        swapTo(linesOverlay, linesOverlay5);
        swapTo(bgBtns, buttons5);
    }
}

double CameraScript::audioPitch() const { return audioSource ? audioSource->pitch() : 1.0; }

void CameraScript::resetGameDataForCurrentLevel() {
    const float height = SizeUtils::getScreenSizeInSpace().y;
    const auto pitch = static_cast<float>(audioPitch());
    circlesDeltaTime = static_cast<std::int32_t>(
        ((height - SizeUtils::kButtonHeight) + SizeUtils::getCircleWidthInSpace() * 0.5F) / speed * 1000.0F * pitch);
    continusCircleLimitTime =
        static_cast<std::int32_t>(SizeUtils::getCircleWidthInSpace() * 1.5F / speed * 1000.0F * pitch);
    raiseStepAllowance();

    lastBeatIndex = lastLongBeatIndex = lastDoubleLongBeatIndex = 0;
    lastBase1Index = lastBase2Index = lastBase3Index = 0;
    lastPrimarryStarterBeatIndex = lastSecondryStarterBeatIndex = 0;
    lastChangeColorSlowListIndex = lastChangeColorFastListIndex = 0;

    MusicItem& level = getCurrentMusicItem();
    const bool tutorial = getIsTutorial();
    // The tutorial lets its first notes come a little early; the shift is made in the level itself, every reset.
    if (tutorial && !level.beatList.empty()) level.beatList[0] = minus(level.beatList[0], continusCircleLimitTime / 2);
    if (tutorial && !level.longBeatList.empty()) {
        level.longBeatList[0] = minus(level.longBeatList[0], continusCircleLimitTime / 2);
    }
    lastBeat = entryOrEnd(level.beatList, 0, circlesDeltaTime);
    lastLongBeat = entryOrEnd(level.longBeatList, 0, circlesDeltaTime);
    lastDoubleLongBeat = entryOrEnd(level.doubleLongBeatList, 0, circlesDeltaTime);
    lastBase1 = entryOrEnd(level.base1List, 0);
    lastBase2 = entryOrEnd(level.base2List, 0);
    lastBase3 = entryOrEnd(level.base3List, 0);
    lastPrimarryStarterBeat = entryOrEnd(level.primarryStarterBeat, 0);
    lastSecondryStarterBeat = entryOrEnd(level.secondryStarterBeat, 0);
    lastChangeColorSlowList = entryOrEnd(level.changeColorSlowList, 0);
    lastChangeColorFastList = entryOrEnd(level.changeColorFastList, 0);
}

void CameraScript::raiseStepAllowance() {
    using Level = NegetiveCountScript::Level;
    const Level level = step == 1 ? Level::One : step == 2 ? Level::Tow : step == 3 ? Level::Three : Level::Four;
    const bool anim = step != 1;
    for (NegetiveCountScript* counter : {negetiveCountScriptInGame, negetiveCountScriptInPaues}) {
        if (counter != nullptr) counter->increaseNegetiveLimit(level, anim);
    }
    if (flow != nullptr && negetiveCountScriptInGame != nullptr) {
        flow->setFailureText("تا این مرحله فقط می تونستی " +
                             std::to_string(negetiveCountScriptInGame->numOfNegetivesLimited) + " بار اشتباه کنی");
    }
}

// ---- frame update ----

void CameraScript::update() {
    handleBackKey();
    if (!isStarted || isPaused) return;
    countShield();
    fadeOutTutorialAtEnd(0);
    const std::int32_t t = readClock();
    if (isLevelEnded) return;
    const MusicItem& level = getCurrentMusicItem();
    if (t >= level.endTime || songHasPlayedOut()) endStep();
    releaseNotes(t);
    pulse(t);
    beatStarterCircle(t);
    changeColors(t);
}

void CameraScript::handleBackKey() {
    if (!engine().input().backPressed() || flow == nullptr) return;
    if (flow->isHeartAddPanelShown()) {
        flow->closeHeartAddPanels();
    } else if (!isPaused) {
        flow->onPauseRequested();
    } else if (!flow->isPauseDialogShown() && flow->isEndDialogShown()) {
        flow->loadMenu();
    }
}

void CameraScript::countShield() {
    if (!isShieldBoosterEnabled) return;
    if (shieldRemainingTimeInSecond >= 0) {
        shieldRemainingTimeInSecond -= static_cast<float>(engine().time().deltaTime());
        if (flow != nullptr) flow->showShieldSeconds(static_cast<int>(shieldRemainingTimeInSecond));
        return;
    }
    clearInPageCircle();
    isShieldBoosterEnabled = false;
    if (flow != nullptr) flow->removeShieldEffect();
}

void CameraScript::fadeOutTutorialAtEnd(std::int32_t) {
    if (!getIsTutorial() || isFadingOutTutorial || !audioSource) return;
    const double songMs = audioSource->time() * 1000.0;
    if (songMs < static_cast<double>(getCurrentMusicItem().endTime) - kTutorialFadeLeadMs) return;
    isFadingOutTutorial = true;
    if (!audioSource->isPlaying()) return;
    // Thirty steps of 1/30 s down to silence; the song keeps playing so that its clock runs on to the end.
    startSequence([](AudioSource* source) -> Sequence {
        for (double level = 1.0; level > 0.01;) {
            level -= 1.0 / 30.0;
            source->setVolume(level);
            co_await wait(1.0 / 30.0);
        }
    }(audioSource.get()));
}

std::int32_t CameraScript::readClock() const {
    if (!audioSource) return 0;
    if (isFastBoosterEnabled && fastMusicAudioSource && fastMusicAudioSource->clip()) {
        return toClockMillis(audioSource->time() * fastMusicScale * 1000.0);
    }
    if (!audioSource->clip()) return 0;
    return toClockMillis(audioSource->time() * 1000.0);
}

// The clock stops with the song: a level whose end time lies beyond its audio (a test chart's end is its last note
// plus two seconds) would otherwise never end its step.
bool CameraScript::songHasPlayedOut() const {
    if (!audioSource || audioSource->isPlaying()) return false;
    const std::shared_ptr<const AudioClip> clip = audioSource->clip();
    if (!clip) return false;
    if (audioSource->time() < clip->lengthSeconds() - kPlayedOutToleranceSeconds) return false;
    Log::warning("the song ended at ", clip->lengthSeconds(), " s, before the level's end time (",
                 getCurrentMusicItem().endTime, " ms): the step ends with it");
    return true;
}

void CameraScript::endStep() {
    isLevelEnded = true;
    if (getIsTutorial()) {
        if (rewardsCanvasScript != nullptr) rewardsCanvasScript->levelFinished(1);
        pause();
        if (flow != nullptr) flow->onEndGame();
        return;
    }
    startSequence(startNextStepWithDelay());
    if (flow == nullptr) return;
    try {
        flow->logEvent("gamepage_end_step", "step", std::to_string(step));
    } catch (const std::exception& error) {
        Log::error("analytics: gamepage_end_step was not sent: ", error.what());
    } catch (...) {
        Log::error("analytics: gamepage_end_step was not sent");
    }
}

void CameraScript::releaseNotes(std::int32_t t) {
    if (t >= lastBeat) {
        releaseBeat(t);
    } else if (t >= lastLongBeat) {
        releaseLongBeat(t);
    } else if (t >= lastDoubleLongBeat) {
        releaseDoubleLongBeat(t);
    }
}

void CameraScript::placeCircle(CircleScript& circle, float x) const {
    circle.node().setWorldPosition({x, circlesStartPosY});
}

void CameraScript::startCircle(CircleScript& circle) const {
    circle.circleWillStarted();
    circle.isStarted = true;
}

void CameraScript::announce(CircleScript* circle, float x, std::int32_t moment, std::int32_t holdEnd,
                            std::int32_t t) const {
    if (circleReleased) circleReleased(Release{circle, x, moment, holdEnd, t});
}

void CameraScript::releaseBeat(std::int32_t t) {
    const std::vector<std::int32_t>& beats = getCurrentMusicItem().beatList;
    CircleScript* circle = createOrRuseCircle();
    float x = 0;
    if (getIsTutorial() && !isFirsCircleReleased && randomLevels.size() > 3) {
        x = randomLevels[3];
        isFirsCircleReleased = true;
    } else {
        x = getRandXPos(t);
    }
    placeCircle(*circle, x);
    const std::int32_t moment = beats[static_cast<std::size_t>(lastBeatIndex)];
    ++lastBeatIndex;
    const bool nextIsEqual = static_cast<std::size_t>(lastBeatIndex) < beats.size() &&
                             minus(beats[static_cast<std::size_t>(lastBeatIndex)], circlesDeltaTime) == lastBeat;
    if (dificaulty != 3 && !nextIsEqual) {
        startCircle(*circle);
        if (isTesting) circle->time = moment;  // lastBeat + circlesDeltaTime, without the overflow near the limits
        announce(circle, x, moment, 0, t);
    } else {
        CircleScript* second = createOrRuseCircle();
        const float x2 = getNextNotRepeatedRand(x);
        if (dificaulty != 3) ++lastBeatIndex;  // the equal entry is used up
        placeCircle(*second, x2);
        circle->lineDuration = 0;
        second->lineDuration = 0;
        startCircle(*circle);
        startCircle(*second);
        announce(circle, x, moment, 0, t);
        announce(second, x2, moment, 0, t);
    }
    lastBeat = entryOrEnd(beats, lastBeatIndex, circlesDeltaTime);
}

void CameraScript::releaseLongBeat(std::int32_t t) {
    const std::vector<std::int32_t>& holds = getCurrentMusicItem().longBeatList;
    CircleScript* circle = createOrRuseCircle();
    float x = 0;
    if (getIsTutorial() && !isFirsLineCircleReleased && randomLevels.size() > 3) {
        x = randomLevels[3];
        isFirsLineCircleReleased = true;
    } else {
        x = getRandXPos(t);
    }
    placeCircle(*circle, x);
    const auto index = static_cast<std::size_t>(lastLongBeatIndex);
    // An unpaired last start (a chart the controller does not check) falls as a tap.
    const std::int32_t end = index + 1 < holds.size() ? holds[index + 1] : holds[index];
    circle->lineDuration = static_cast<float>(minus(end, holds[index])) / 1000.0F;
    startCircle(*circle);
    announce(circle, x, holds[index], end, t);
    lastLongBeatIndex += 2;
    lastLongBeat = entryOrEnd(holds, lastLongBeatIndex, circlesDeltaTime);
}

void CameraScript::releaseDoubleLongBeat(std::int32_t t) {
    const std::vector<std::int32_t>& holds = getCurrentMusicItem().doubleLongBeatList;
    const auto index = static_cast<std::size_t>(lastDoubleLongBeatIndex);
    const std::int32_t end = index + 1 < holds.size() ? holds[index + 1] : holds[index];
    const float duration = static_cast<float>(minus(end, holds[index])) / 1000.0F;
    CircleScript* circle = createOrRuseCircle();
    const float x = getRandXPos(t);
    placeCircle(*circle, x);
    CircleScript* second = createOrRuseCircle();
    const float x2 = getNextNotRepeatedRand(x);
    placeCircle(*second, x2);
    circle->lineDuration = duration;
    second->lineDuration = duration;
    startCircle(*circle);
    startCircle(*second);
    announce(circle, x, holds[index], end, t);
    announce(second, x2, holds[index], end, t);
    lastDoubleLongBeatIndex += 2;
    lastDoubleLongBeat = entryOrEnd(holds, lastDoubleLongBeatIndex, circlesDeltaTime);
}

void CameraScript::pulse(std::int32_t t) {
    const MusicItem& level = getCurrentMusicItem();
    float ratio = 0;
    if (t >= lastBase1) {
        ratio = 1.15F;
        lastBase1 = entryOrEnd(level.base1List, ++lastBase1Index);
    } else if (t >= lastBase2) {
        ratio = 1.4F;
        lastBase2 = entryOrEnd(level.base2List, ++lastBase2Index);
    } else if (t >= lastBase3) {
        ratio = 2.1F;
        lastBase3 = entryOrEnd(level.base3List, ++lastBase3Index);
    } else {
        return;
    }
    ChangeSizeEventData payload(ratio);
    EventManager::TriggerEvent(kSizeEvent, payload);
}

void CameraScript::beatStarterCircle(std::int32_t t) {
    const MusicItem& level = getCurrentMusicItem();
    if (t >= lastSecondryStarterBeat) {
        if (StarterCircleScript != nullptr) StarterCircleScript->OnSecendryStarterBeat();
        lastSecondryStarterBeat = entryOrEnd(level.secondryStarterBeat, ++lastSecondryStarterBeatIndex);
    } else if (t >= lastPrimarryStarterBeat) {
        const int index = lastPrimarryStarterBeatIndex;
        const bool isLast = static_cast<std::size_t>(index) + 1 == level.primarryStarterBeat.size();
        if (StarterCircleScript != nullptr) StarterCircleScript->OnPrimarryStarterBeat(isLast, index);
        lastPrimarryStarterBeat = entryOrEnd(level.primarryStarterBeat, ++lastPrimarryStarterBeatIndex);
    }
}

void CameraScript::changeColors(std::int32_t t) {
    const MusicItem& level = getCurrentMusicItem();
    if (t >= lastChangeColorSlowList) {
        lastChangeColorSlowList = entryOrEnd(level.changeColorSlowList, ++lastChangeColorSlowListIndex);
        ColorUtils::goToNextColor();
        raiseColorChange(kSlowColorSeconds);
    } else if (t >= lastChangeColorFastList) {
        lastChangeColorFastList = entryOrEnd(level.changeColorFastList, ++lastChangeColorFastListIndex);
        ColorUtils::goToNextColor();
        raiseColorChange(kFastColorSeconds);
    }
}

void CameraScript::raiseColorChange(float duration) {
    currentColor = &ColorUtils::getCurrentGameColor();
    currentColor->duration = duration;
    EventManager::TriggerEvent(kColorEvent, *currentColor);
}

void CameraScript::changeColorEvent(EventData& payload) {
    auto* color = dynamic_cast<ChangeColorEventData*>(&payload);
    if (color == nullptr) return;
    colorTree(lines, color->lines);
    colorTree(starsRewardLines, color->lines);
}

// ---- lane choice ----

float CameraScript::getRandXPos(std::int32_t t) {
    if (randomLevels.empty()) return 0;
    float pick = 0;
    if (static_cast<std::int64_t>(t) - lastCircleTime > continusCircleLimitTime) {
        pick =
            randomLevels[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(randomLevels.size())))];
    } else {
        pick = getNextNotRepeatedRand(lastCircleXPosition);
    }
    lastCircleXPosition = pick;
    lastCircleTime = t;
    return pick;
}

float CameraScript::getNextNotRepeatedRand(float x) {
    if (randomLevels.empty()) return 0;
    const auto lanes = static_cast<int>(randomLevels.size());
    const float pick = randomLevels[static_cast<std::size_t>(engine().random().range(0, lanes))];
    if (pick != x) return pick;
    for (int index = 0; index < lanes; ++index) {
        if (randomLevels[static_cast<std::size_t>(index)] == x) {
            const int substitute = substituteLane(index);
            return randomLevels[static_cast<std::size_t>(substitute < lanes ? substitute : 0)];
        }
    }
    return pick;
}

// ---- circle pool ----

CircleScript* CameraScript::createNewCircle() {
    CircleScript& made = CircleFactory::createCircle(circle);
    made.cameraScript = this;
    made.setCustomSprite();
    return &made;
}

CircleScript* CameraScript::createOrRuseCircle() {
    if (deacivePool.empty()) deacivePool.push_back(createNewCircle());
    CircleScript* circle = deacivePool.front();
    deacivePool.erase(deacivePool.begin());
    setProgressMark(*circle);
    return circle;
}

void CameraScript::setProgressMark(CircleScript& circle) {
    const std::int32_t endTime = getCurrentMusicItem().endTime;
    const float played =
        endTime > 0 && audioSource ? static_cast<float>(audioSource->time() * 1000.0) / static_cast<float>(endTime) : 0;
    if (!is20PercentWent && played >= 0.2F) {
        circle.percent = 20;
        is20PercentWent = true;
    } else if (played >= 0.4F && !is40PercentWent) {
        circle.percent = 40;
        is40PercentWent = true;
    } else if (played >= 0.6F && !is60PercentWent) {
        circle.percent = 60;
        is60PercentWent = true;
    } else if (played >= 0.8F && !is80PercentWent) {
        circle.percent = 80;
        is80PercentWent = true;
    } else {
        circle.percent = 0;
    }
}

void CameraScript::deactiveCircle(CircleScript* circle) {
    if (circle != nullptr) deacivePool.push_back(circle);
}

void CameraScript::clearInPageCircle() {
    try {
        const Vec2 view = SizeUtils::getScreenSizeInSpace();
        std::vector<Node*> hits = scene().overlapRect(Rect{{0, 0}, view});
        for (Node* hit : hits) {
            const std::string& tag = hit->collider->tag;
            if (tag == "Circle") {
                CircleScript* circle = circleOf(hit);
                if (circle == nullptr) continue;
                std::erase(deacivePool, circle);
                circle->DestroyMe();
            } else if (tag == "exploringCircle" || tag == "ScoreCircle") {
                hit->destroy();
            }
        }
    } catch (const std::exception& error) {
        Log::warning("clearing the play field: ", error.what());
    } catch (...) {
        Log::warning("clearing the play field failed");
    }
}

// ---- step flow ----

Sequence CameraScript::startNextStepWithDelay() {
    if (!isFastBoosterEnabled && rewardsCanvasScript != nullptr) rewardsCanvasScript->levelFinished(step);
    co_await wait(kStepEndWaitSeconds);
    if (isFastBoosterEnabled) {
        engine().time().setTimeScale(1);
        if (flow != nullptr) flow->showFastPlayVisuals(false);
        if (rewardsCanvasScript != nullptr) rewardsCanvasScript->levelFinished(step);
        co_await wait(kStepEndWaitSeconds);
        if (audioSource) audioSource->setVolume(1);
        isFastBoosterEnabled = false;
    }
    if (audioSource && audioSource->isPlaying()) audioSource->stop();
    const std::int32_t finished = step;
    step = finished + 1;
    const float pitch = 1.0F + 0.3F * static_cast<float>(finished);
    if (audioSource) audioSource->setPitch(pitch);
    speed = kStartSpeed * (1.0F + 0.3F * static_cast<float>(finished + 1));
    resetGameDataForCurrentLevel();
    ColorUtils::goToNextColor();
    raiseColorChange(kSlowColorSeconds);

    const bool finalPrompt = (dificaulty == 1 && step == 5) || ((dificaulty == 2 || dificaulty == 3) && step == 4);
    if (finalPrompt) {
        isShowingFinalPrompt = true;
        if (StarterCircleScript != nullptr) StarterCircleScript->showAgain(true, true, std::string(kFinalPromptText));
        co_return;
    }
    if (StarterCircleScript != nullptr) StarterCircleScript->showAgain(false, false, std::nullopt);
    co_await wait(1.0);
    isLevelEnded = false;
    startMusicAndTurntable();
}

void CameraScript::onPlayButtonClick() {
    const MusicItem& level = getCurrentMusicItem();
    std::shared_ptr<const AudioClip> clip = getCurrentAudioClip();
    // A level without audio or beats is never started.
    if (!clip || level.beatList.empty()) return;
    if (StarterCircleScript != nullptr) {
        if (level.primarryStarterBeat.empty()) StarterCircleScript->hide();
        StarterCircleScript->playButtonClicked();
    }
    if (step == 1) {
        if (!audioSource) audioSource = engine().mixer().createSource();
        if (audioSource->clip() != clip) audioSource->setClip(clip);
    } else {
        isLevelEnded = false;
    }
    isShowingFinalPrompt = false;
    startMusicAndTurntable();
    isStarted = true;
    if (flow != nullptr) {
        for (BoosterKind kind : {BoosterKind::Fast, BoosterKind::Shield, BoosterKind::Error}) {
            if (flow->isBoosterSelected(kind)) flow->spendBooster(kind);
        }
        flow->hideBoosterPanel();
    }
    if (isFastBoosterEnabled && step == 1) startFastPlay();
}

void CameraScript::startFastPlay() {
    std::shared_ptr<const AudioClip> clip = getCurrentAudioClip();
    fastMusicScale = clip ? static_cast<float>(clip->lengthSeconds() / kFastPlaySongSeconds) : 0;
    engine().time().setTimeScale(kFastPlayTimeScale);
    if (audioSource) audioSource->setVolume(0);
    if (flow != nullptr) flow->showFastPlayVisuals(true);
    if (fastMusicAudioSource && fastMusicAudioSource->clip()) fastMusicAudioSource->play();
}

void CameraScript::startMusicAndTurntable() {
    if (audioSource) audioSource->play();
    if (gramaphoneDiskAnimator != nullptr) gramaphoneDiskAnimator->speed = 1;
}

void CameraScript::stopTurntable() {
    if (gramaphoneDiskAnimator != nullptr) gramaphoneDiskAnimator->speed = 0;
}

void CameraScript::pause() {
    isPaused = true;
    if (audioSource) audioSource->pause();
    stopTurntable();
}

void CameraScript::resumePlay() {
    isPaused = false;
    if (audioSource && isStarted && !isLevelEnded) audioSource->play();
    if (gramaphoneDiskAnimator != nullptr && isStarted && !isLevelEnded) gramaphoneDiskAnimator->speed = 1;
}

void CameraScript::onResumeClick() {
    if (flow != nullptr) flow->hidePauseDialog();
    if (getIsTutorial()) {
        resumePlay();
        return;
    }
    startSequence(showCounterAndResume());
}

Sequence CameraScript::showCounterAndResume() {
    if (StarterCircleScript == nullptr || StarterCircleScript->isShowing()) {
        resumePlay();
        co_return;
    }
    StarterCircleScript->showAgain(false, false, std::nullopt);
    for (int beat = 0; beat < kResumeBeats; ++beat) {
        co_await wait(kResumeBeatSeconds);
        StarterCircleScript->OnPrimarryStarterBeat(beat == kResumeBeats - 1, beat);
    }
    resumePlay();
}

// ---- miss report ----

void CameraScript::createAndReleaseNegetiveScore(int, Vec2 position) {
    ++missReports;
    if (isFastBoosterEnabled || isShieldBoosterEnabled) {
        if (scoreScript != nullptr) scoreScript->increaseScore(2);
        return;
    }
    flashLane(position);
    if (!getIsTutorial()) {
        for (NegetiveCountScript* counter : {negetiveCountScriptInGame, negetiveCountScriptInPaues}) {
            if (counter != nullptr) counter->increase();
        }
    }
    if (negetiveCountScriptInGame != nullptr && negetiveCountScriptInGame->isOneErrorOverLimit()) failPlay();
}

void CameraScript::flashLane(Vec2 position) {
    Node* warning = warningOfLane(getColumnNumByPosiyionFromRight(position));
    if (warning == nullptr) return;
    warning->setActive(true);
    startSequence(disactiveAfter(kWarningSeconds, warning));
}

Node* CameraScript::warningOfLane(int laneFromRight) const {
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
    pause();
    numOfFailResumeHeart *= 2;
    ++failures;
    if (flow != nullptr) flow->showFailure(0.6F, numOfFailResumeHeart);
}

Sequence CameraScript::disactiveAfter(double seconds, Node* object) {
    co_await wait(seconds);
    if (object != nullptr) object->setActive(false);
}

}  // namespace beatfall
