/*
 * Applies the rules of a play and tells the listeners what came of them. Steps, hits and errors
 * come in as calls, change the allowance, score or reward ladder, and go out through report as
 * events, in the order listeners see them. State is changed before the event that carries it, so a
 * listener that reads the session back finds the new value.
 */
#include "play/rules/PlaySession.h"

#include <algorithm>

namespace beatfall {

void PlaySession::addListener(PlayEventListener& listener) {
    // Adding the same listener twice has no effect; otherwise it would get each event twice.
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) {
        listeners_.push_back(&listener);
    }
}

void PlaySession::removeListener(PlayEventListener& listener) { std::erase(listeners_, &listener); }

void PlaySession::report(const PlayEvent& event) {
    // By index: a listener may leave while it is told.
    for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->onPlayEvent(event);
}

void PlaySession::startStep(std::int32_t step) {
    step_ = step;
    allowance_.increaseNegetiveLimit(ErrorAllowance::levelOfStep(step));
    report({PlayEvent::Kind::AllowanceChanged, allowance_.numOfNegetivesLimited(), step != 1});
}

void PlaySession::finishStep(std::int32_t step) {
    report({PlayEvent::Kind::StepEnded, step});
    grant(ladder_.levelFinished(difficulty_, step));
}

void PlaySession::songPlayedTo(double songMillis, std::int32_t endTime) {
    // The ladder gets the played share of the song: 30000 of 60000 gives 0.5. The endTime test
    // also prevents a division by zero.
    if (difficulty_.isEasy() && endTime > 0) grant(ladder_.passStarsBySongPosition(songMillis / endTime));
}

void PlaySession::grant(const std::optional<RewardLadder::Grant>& passed) {
    if (!passed) return;
    PlayEvent event{PlayEvent::Kind::RewardGranted, ladder_.getLevelCount()};
    event.grant = *passed;
    report(event);
}

std::int32_t PlaySession::scoreHit(std::int32_t mscore, std::int32_t step) {
    // Each step after the first adds one more point: an mscore of 10 with a bonus of 2 in step 3
    // pays 10 + 2 + 2 = 14.
    const std::int32_t points = mscore + difficulty_.hitBonus() + (step - 1);
    report({PlayEvent::Kind::Hit, points});
    addScore(points);
    return points;
}

void PlaySession::addScore(std::int32_t points) {
    score_.increaseScore(points);
    report({PlayEvent::Kind::ScoreChanged, score_.scoreNum()});
}

PlaySession::ErrorOutcome PlaySession::reportError(bool absorbed) {
    // Comes before the tutorial test and leaves the error count alone, so an absorbed error cannot
    // fail the play.
    if (absorbed) {
        report({PlayEvent::Kind::ErrorAbsorbed, kAbsorbedErrorPoints});
        addScore(kAbsorbedErrorPoints);
        return ErrorOutcome::Absorbed;
    }
    if (isTutorial_) {
        report({PlayEvent::Kind::ErrorIgnored});
        // The tutorial never counts, but a counter that already stands one over (an allowance of -1 from a
        // configuration) fails as it always did.
        if (!allowance_.isOneErrorOverLimit()) return ErrorOutcome::Ignored;
    } else {
        allowance_.increase();
        report({PlayEvent::Kind::ErrorCounted, allowance_.numOfNegetives()});
        // With a limit of 5 the sixth error fails the play.
        if (!allowance_.isOneErrorOverLimit()) return ErrorOutcome::Counted;
    }
    // Doubled before the report, so the event carries the new price. Above 2^29 it stays put,
    // because doubling on could overflow 32 bits; resumeAfterFailure does not lower it.
    numOfFailResumeHeart_ = numOfFailResumeHeart_ > (1 << 29) ? numOfFailResumeHeart_ : numOfFailResumeHeart_ * 2;
    ++failures_;
    report({PlayEvent::Kind::Failed, numOfFailResumeHeart_});
    return ErrorOutcome::Failed;
}

void PlaySession::resumeAfterFailure() {
    allowance_.resetNegetiveCount();
    report({PlayEvent::Kind::Resumed});
    report({PlayEvent::Kind::AllowanceChanged, allowance_.numOfNegetivesLimited(), true});
}

void PlaySession::chooseErrorBooster(bool chosen) {
    if (chosen == isErrorBoosterChosen()) return;
    if (chosen) {
        const std::int64_t before = allowance_.numOfNegetivesLimited();
        allowance_.increaseNegetiveLimit(ErrorAllowance::Level::Booster);
        // Remembers what was really added, not the configured amount: near the 32-bit ceiling, a
        // limit of 2147483645 plus 5 grows by only 2. Putting the booster back then removes
        // exactly that, even if the configuration has changed since.
        errorBoosterAdded_ = allowance_.numOfNegetivesLimited() - before;
    } else {
        allowance_.addToLimit(-*errorBoosterAdded_);
        errorBoosterAdded_.reset();
    }
    report({PlayEvent::Kind::AllowanceChanged, allowance_.numOfNegetivesLimited(), true});
}

}  // namespace beatfall
