#include "play/RewardsCanvasScript.h"

#include "engine/Animator.h"
#include "engine/Node.h"
#include "engine/audio/AudioSource.h"
#include "level/CameraScript.h"

namespace beatfall {
namespace {

constexpr int kEasy = 1;
constexpr int kMedium = 2;
constexpr int kHard = 3;

void setVisible(Node* view, bool visible) {
    if (view != nullptr) view->setActive(visible);
}

void setPicture(Node* view, const Sprite& picture) {
    if (view != nullptr) view->sprite = picture;
}

}  // namespace

void RewardsCanvasScript::update() {
    if (CameraScript::dificaulty == kEasy) passStarsBySongPosition();
}

void RewardsCanvasScript::passStarsBySongPosition() {
    const AudioSource* player = songPlayer();
    if (player == nullptr || !player->clip()) return;
    const std::int32_t endTime = CameraScript::getCurrentMusicItem().endTime;
    // A level without an end would be "finished" at its first moment.
    if (endTime <= 0) return;
    const double played = player->time() * 1000.0 / endTime;
    if (!is1StarPassed && played >= 0.3) {
        passStar(is1StarPassed, 1, "start1StarsAnim");
        return;
    }
    if (played >= 0.6 && !is2StarPassed) passStar(is2StarPassed, 2, "start2StarsAnim");
}

const AudioSource* RewardsCanvasScript::songPlayer() const {
    if (cameraScript != nullptr) return cameraScript->audioSource.get();
    return musicSource;
}

void RewardsCanvasScript::passStar(bool& passed, int starNumber, const char* trigger) {
    passed = true;
    setVisible(starImages[static_cast<std::size_t>(starNumber - 1)], true);
    fire(trigger);
}

void RewardsCanvasScript::levelFinished(int oldStep) {
    switch (CameraScript::dificaulty) {
        case kEasy: finishEasyStep(oldStep); break;
        case kMedium:
            switchTrophyPictures(centerCup, leftCup, rightCup, CupBg);
            passTrophy({&is1CupPassed, &is2CupPassed, &is3CupPassed}, oldStep);
            break;
        case kHard:
            switchTrophyPictures(centerDiamond, leftDiamond, rightDiamond, DiamondBg);
            passTrophy({&is1SceltonePassed, &is2SceltonePassed, &is3SceltonePassed}, oldStep);
            break;
        default: break;
    }
}

void RewardsCanvasScript::finishEasyStep(int oldStep) {
    if (oldStep == 1) {
        if (!is3StarPassed) passStar(is3StarPassed, 3, "start3StarsAnim");
        return;
    }
    // Crowns follow the stars: step 2 gives the first, step 4 the third.
    passTrophy({&is1CrownPassed, &is2CrownPassed, &is3CrownPassed}, oldStep - 1);
}

void RewardsCanvasScript::passTrophy(std::array<bool*, 3> trophies, int trophyNumber) {
    if (trophyNumber < 1 || trophyNumber > 3) return;
    bool& passed = *trophies[static_cast<std::size_t>(trophyNumber - 1)];
    if (passed) return;
    passed = true;
    showTrophyRow(trophyNumber);
}

void RewardsCanvasScript::switchTrophyPictures(const Sprite& center, const Sprite& left, const Sprite& right,
                                               const Sprite& background) {
    setPicture(crownBg, background);
    setPicture(centerCrown, center);
    setPicture(leftCrown, left);
    setPicture(rightCrown, right);
}

void RewardsCanvasScript::showTrophyRow(int trophyNumber) {
    setVisible(centerCrown, true);
    setVisible(leftCrown, trophyNumber >= 2);
    setVisible(rightCrown, trophyNumber == 3);
    fire("start3CrownsAnim");
}

void RewardsCanvasScript::fire(const char* trigger) {
    if (rewardsAnimator != nullptr) rewardsAnimator->setTrigger(trigger);
}

int RewardsCanvasScript::getLevelCount() const {
    // Tested from the top rung down: the highest one passed is the level.
    const std::array<bool, 12> rungs{is1StarPassed,  is2StarPassed,     is3StarPassed,     is1CrownPassed,
                                     is2CrownPassed, is3CrownPassed,    is1CupPassed,      is2CupPassed,
                                     is3CupPassed,   is1SceltonePassed, is2SceltonePassed, is3SceltonePassed};
    for (int level = 12; level >= 1; --level) {
        if (rungs[static_cast<std::size_t>(level - 1)]) return level;
    }
    return 0;
}

}  // namespace beatfall
