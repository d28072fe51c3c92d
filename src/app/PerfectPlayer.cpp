#include "app/PerfectPlayer.h"

#include <algorithm>

#include "level/BottomButttonScript.h"
#include "level/CameraScript.h"

namespace beatfall {

void PerfectPlayer::start() {
    AutoPlayer::start();
    notes_.reserve(64);
    if (camera() == nullptr) return;
    CameraScript* controller = camera();
    controller->circleReleased = [this](const CameraScript::Release& release) {
        // The circle reaches the buttons at its moment however late the frame that released it.
        notes_.push_back({release.x, release.moment, release.holdEnd});
    };
}

void PerfectPlayer::planTouches(CameraScript& camera, std::int32_t nextClock) {
    if (BottomButttonScript::tutorialState().isShowingHint) {
        // The song stands still until the hint is answered; taps in its first second do not count.
        if (!BottomButttonScript::tutorialState().isWatingForHintLimitTime) answerHint(camera);
        return;
    }
    std::erase_if(notes_, [&](const Note& note) {
        if (note.moment > nextClock) return false;
        // Down at the note's very moment, between this frame and the next.
        pressLane(note.x, note.holdEnd, note.moment);
        return true;
    });
}

void PerfectPlayer::answerHint(CameraScript&) {
    if (CameraScript::randomLevels().size() < 4) return;
    // The tutorial drops both hinted notes into lane index 3, the lane the overlay leaves lit.
    const float lane = CameraScript::randomLevels()[3];
    if (!BottomButttonScript::tutorialState().isFirstTutorialPassed) {
        if (answeredFirstHint_) return;
        answeredFirstHint_ = true;
        pressLane(lane);
        return;
    }
    if (BottomButttonScript::tutorialState().isSecondTutorialPassed || answeredSecondHint_) return;
    answeredSecondHint_ = true;
    const std::vector<std::int32_t>& holds = CameraScript::getCurrentMusicItem().longBeatList;
    pressLane(lane, holds.size() > 1 ? holds[1] : 0);
}

}  // namespace beatfall
