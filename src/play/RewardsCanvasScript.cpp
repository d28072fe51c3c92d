/*
 * Shows the session's rewards as stars and trophies, and tells the session how far the song has
 * played in an easy play. update() passes the position on, and a reward comes back as a
 * RewardGranted event, which onPlayEvent() turns into a star or the trophy row. levelFinished()
 * draws nothing itself either: it hands the step to the session, and the row changes only through
 * events.
 */
#include "play/RewardsCanvasScript.h"

#include "engine/Animator.h"
#include "engine/Node.h"
#include "engine/audio/AudioSource.h"
#include "play/rules/PlaySession.h"

namespace beatfall {
namespace {

void setVisible(Node* view, bool visible) {
    if (view != nullptr) view->setActive(visible);
}

void setPicture(Node* view, const Sprite& picture) {
    if (view != nullptr) view->sprite = picture;
}

// Indexed by star number less one, like starImages.
constexpr const char* kStarTriggers[] = {"start1StarsAnim", "start2StarsAnim", "start3StarsAnim"};

}  // namespace

void RewardsCanvasScript::onDestroy() { watch_.leave(); }

void RewardsCanvasScript::watch(std::shared_ptr<PlaySession> session) { watch_.watch(std::move(session)); }

PlaySession& RewardsCanvasScript::session() {
    // Shown on its own (a test of the row), the canvas keeps an easy play of its own.
    if (!watch_.session()) watch(std::make_shared<PlaySession>(Difficulty::easy(), false));
    return *watch_.session();
}

void RewardsCanvasScript::update() {
    if (session().difficulty().isEasy()) passStarsBySongPosition();
}

void RewardsCanvasScript::passStarsBySongPosition() {
    if (musicSource == nullptr || !musicSource->clip()) return;
    // The player's time is in seconds and endTime in milliseconds: 12.5 s is passed as 12500.
    session().songPlayedTo(musicSource->time() * 1000.0, endTime);
}

void RewardsCanvasScript::levelFinished(int oldStep) { session().finishStep(oldStep); }

int RewardsCanvasScript::getLevelCount() { return session().getLevelCount(); }

const RewardLadder& RewardsCanvasScript::ladder() { return session().ladder(); }

void RewardsCanvasScript::onPlayEvent(const PlayEvent& event) {
    const Difficulty difficulty = session().difficulty();
    if (event.kind == PlayEvent::Kind::StepEnded) {
        // The row shows crowns until a step of medium or hard ends.
        if (difficulty.isMedium()) switchTrophyPictures(centerCup, leftCup, rightCup, CupBg);
        // An easy play matches neither case and keeps its crowns.
        if (difficulty.isHard()) switchTrophyPictures(centerDiamond, leftDiamond, rightDiamond, DiamondBg);
        return;
    }
    if (event.kind != PlayEvent::Kind::RewardGranted) return;
    if (event.grant.kind == RewardLadder::Kind::Star) {
        showStar(event.grant.number);
    } else {
        showTrophyRow(event.grant.number);
    }
}

void RewardsCanvasScript::showStar(int starNumber) {
    // Guards both array lookups below: star 1 uses index 0 and star 3 index 2, and other numbers
    // show nothing.
    if (starNumber < 1 || starNumber > 3) return;
    setVisible(starImages[static_cast<std::size_t>(starNumber - 1)], true);
    fire(kStarTriggers[starNumber - 1]);
}

void RewardsCanvasScript::switchTrophyPictures(const Sprite& center, const Sprite& left, const Sprite& right,
                                               const Sprite& background) {
    // Only the pictures are swapped; which places of the row are visible stays as it was.
    setPicture(crownBg, background);
    setPicture(centerCrown, center);
    setPicture(leftCrown, left);
    setPicture(rightCrown, right);
}

void RewardsCanvasScript::showTrophyRow(int trophyNumber) {
    setVisible(centerCrown, true);
    // The row fills from the centre: trophy 1 shows the centre alone, 2 adds the left and 3 the
    // right. Each call sets all three places, so the row depends only on the latest number.
    setVisible(leftCrown, trophyNumber >= 2);
    setVisible(rightCrown, trophyNumber == 3);
    fire("start3CrownsAnim");
}

void RewardsCanvasScript::fire(const char* trigger) {
    if (rewardsAnimator != nullptr) rewardsAnimator->setTrigger(trigger);
}

}  // namespace beatfall
