#include "app/PerfectPlayer.h"

#include <algorithm>
#include <limits>

#include "engine/Int32Range.h"
#include "level/BottomButttonScript.h"
#include "level/CameraScript.h"

namespace beatfall {
namespace {

std::int32_t clockOf(std::int64_t milliseconds) { return Int32Range::saturate(milliseconds); }

}  // namespace

void PerfectPlayer::start() {
    AutoPlayer::start();
    notes_.reserve(64);
    if (camera() == nullptr) return;
    CameraScript* controller = camera();
    controller->circleReleased = [this, controller](const CameraScript::Release& release) {
        // The circle reaches the buttons a look-ahead after the frame that released it: at its moment, or a frame
        // or two later when the release came late. The hold ends as much later.
        // Worked out in 64 bits: a chart's moments may lie anywhere in 32 bits, and a hold ending near the limit
        // must hold to the limit, not wrap round to a lift in the past.
        const std::int64_t arrival =
            std::max<std::int64_t>(release.moment, std::int64_t{release.releasedAt} + controller->circlesDeltaTime);
        const std::int64_t holdEnd = release.holdEnd == 0 ? 0 : release.holdEnd + (arrival - release.moment);
        notes_.push_back({release.x, clockOf(arrival), clockOf(holdEnd)});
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
        pressLane(note.x, note.holdEnd);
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
