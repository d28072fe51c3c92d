#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "level/rules/Difficulty.h"
#include "play/rules/ErrorAllowance.h"
#include "play/rules/PlayEvent.h"
#include "play/rules/RewardLadder.h"
#include "play/rules/RunningScore.h"

namespace beatfall {

// The rules of one play, apart from how it looks: the step in force, the error allowance, the running score, the
// reward ladder, failures and their resume price. The play controller tells it what the field did (a hit, an
// error, a step's end); it decides what that means and reports each outcome to its listeners, in order.
class PlaySession {
public:
    // The resume price basis before any failure; each failure doubles it (40, 80, 160).
    static constexpr std::int32_t kInitialResumePriceBasis = 20;
    // Points an error is worth while a booster absorbs it.
    static constexpr std::int32_t kAbsorbedErrorPoints = 2;

    enum class ErrorOutcome { Absorbed, Ignored, Counted, Failed };

    PlaySession(Difficulty difficulty, bool isTutorial) : difficulty_(difficulty), isTutorial_(isTutorial) {}

    void addListener(PlayEventListener& listener);
    void removeListener(PlayEventListener& listener);

    // A step starts: the allowance grows by the step's amount (highlighted after step 1).
    void startStep(std::int32_t step);
    // The step in force has ended: its rung of the ladder, if any.
    void finishStep(std::int32_t step);
    // Easy: the song has played to songMillis of a level that ends at endTime (ms); the share played passes the
    // star marks. A level without an end passes none: it would be "finished" at its first moment.
    void songPlayedTo(double songMillis, std::int32_t endTime);
    // A hit worth mscore (1 or 2, or 13 times that with a progress mark) in a step: returns the points it pays,
    // with the difficulty's bonus and one more per step after the first.
    std::int32_t scoreHit(std::int32_t mscore, std::int32_t step);
    // An error: a missed circle or a tap on an empty lane. `absorbed`: a booster is on.
    ErrorOutcome reportError(bool absorbed);
    // The player paid to go on after a failure.
    void resumeAfterFailure();
    // The error booster chosen or put back before the play. Putting it back takes back exactly what choosing it
    // added (the configuration may have changed in between, or the sum met the 32-bit ceiling); choosing it twice
    // adds once.
    void chooseErrorBooster(bool chosen);
    bool isErrorBoosterChosen() const { return errorBoosterAdded_.has_value(); }

    Difficulty difficulty() const { return difficulty_; }
    bool isTutorial() const { return isTutorial_; }
    std::int32_t step() const { return step_; }
    const ErrorAllowance& allowance() const { return allowance_; }
    const RewardLadder& ladder() const { return ladder_; }
    std::int32_t scoreNum() const { return score_.scoreNum(); }
    std::int32_t getLevelCount() const { return ladder_.getLevelCount(); }
    std::int32_t numOfFailResumeHeart() const { return numOfFailResumeHeart_; }
    std::int32_t failures() const { return failures_; }

    // For views that change the model themselves (a counter shown on its own, the booster toggles).
    ErrorAllowance& allowance() { return allowance_; }
    RunningScore& score() { return score_; }

private:
    void report(const PlayEvent& event);
    void grant(const std::optional<RewardLadder::Grant>& passed);
    void addScore(std::int32_t points);

    Difficulty difficulty_;
    bool isTutorial_;
    std::int32_t step_ = 1;
    ErrorAllowance allowance_;
    RewardLadder ladder_;
    RunningScore score_;
    std::int32_t numOfFailResumeHeart_ = kInitialResumePriceBasis;
    std::int32_t failures_ = 0;
    std::optional<std::int64_t> errorBoosterAdded_;
    std::vector<PlayEventListener*> listeners_;
};

}  // namespace beatfall
