/*
 * Plays scripted sequences of steps, hits, errors and song positions through a PlaySession and
 * checks the resulting score, error allowance, reward level, failures and resume price. A table of
 * cases feeds play, which turns Action entries into session calls; further tests cover the
 * position stars, the order of reported events and allowances read from a changed configuration.
 * Order matters in a script: starting a step can raise the allowance, and errors carry over from
 * step to step until a resume clears them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ConfigData.h"
#include "play/rules/PlaySession.h"
#include "support/ProgressStore.h"

namespace beatfall {
namespace {

// Writes down what the session reports, as "kind:value".
class Recorder : public PlayEventListener {
public:
    void onPlayEvent(const PlayEvent& event) override {
        // Indexed by the numeric value of the event's kind, so these names must stay in the enum's
        // order; a kind added in between would shift the labels after it.
        const char* kinds[] = {"allowance", "hit",     "error",   "ignored", "absorbed",
                               "failed",    "resumed", "stepEnd", "reward",  "score"};
        // A trailing ! marks an animated change: a step 2 allowance of 5 reads allowance:5!.
        seen.push_back(std::string(kinds[static_cast<int>(event.kind)]) + ":" + std::to_string(event.value) +
                       (event.animate ? "!" : ""));
    }
    std::vector<std::string> seen;
};

// One thing that happens in a play, as the play controller tells the session.
struct Action {
    // StartStep takes a step number in value, Hit its points and Position a percentage of the
    // song; the other kinds ignore it.
    enum Kind { StartStep, FinishStep, Hit, Error, Absorbed, Position, Resume } kind;
    std::int32_t value = 0;
};

struct SessionCase {
    const char* name;
    Difficulty difficulty;
    bool tutorial;
    std::vector<Action> actions;
    // What a hit is worth depends on difficulty and step: 2 and 1 on easy give 3, while 26 on
    // medium gives 28. Five absorbed errors on easy give 5 * 2 = 10.
    std::int32_t score;
    // Errors since the start or the last resume. Starting a step does not clear them: three in
    // step 1 and two in step 2 make 5.
    std::int32_t errors;
    // Adds up over the steps started: 3 for step 1, 2 more for step 2 and 1 for each of steps 3 to
    // 5, so steps(4) gives 3 + 2 + 1 + 1 = 7. Step 3 straight after step 1 gives 4, as step 2's
    // share is left out.
    std::int32_t allowance;
    std::int32_t rewardLevel;
    std::int32_t failures;
    // Starts at 20 and doubles with a failure: 40 after one, 80 after two.
    std::int32_t resumePriceBasis;
};

class PlaySessionTest : public ::testing::TestWithParam<SessionCase> {
protected:
    testing::ProgressStore progress;  // the configuration's store
};

PlaySession::ErrorOutcome play(PlaySession& session, const std::vector<Action>& actions) {
    PlaySession::ErrorOutcome last = PlaySession::ErrorOutcome::Ignored;
    std::int32_t step = 1;
    for (const Action& action : actions) {
        switch (action.kind) {
            // Remembers the step for the hits and the FinishStep that follow, which carry no step
            // of their own.
            case Action::StartStep: session.startStep(step = action.value); break;
            case Action::FinishStep: session.finishStep(step); break;
            case Action::Hit: session.scoreHit(action.value, step); break;
            case Action::Error: last = session.reportError(false); break;
            case Action::Absorbed: last = session.reportError(true); break;
            // With 100 as the song's end, the value reads directly as a percentage.
            case Action::Position: session.songPlayedTo(action.value, 100); break;
            case Action::Resume: session.resumeAfterFailure(); break;
        }
    }
    return last;
}

std::vector<Action> steps(int count) {
    std::vector<Action> actions;
    for (int step = 1; step <= count; ++step) {
        actions.push_back({Action::StartStep, step});
        actions.push_back({Action::FinishStep});
    }
    return actions;
}

std::vector<Action> operator+(std::vector<Action> first, const std::vector<Action>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST_P(PlaySessionTest, DecidesWhatEachHitErrorAndStepEndIsWorth) {
    const SessionCase& wanted = GetParam();
    PlaySession session(wanted.difficulty, wanted.tutorial);
    play(session, wanted.actions);
    EXPECT_EQ(session.scoreNum(), wanted.score);
    EXPECT_EQ(session.allowance().numOfNegetives(), wanted.errors);
    EXPECT_EQ(session.allowance().numOfNegetivesLimited(), wanted.allowance);
    EXPECT_EQ(session.getLevelCount(), wanted.rewardLevel);
    EXPECT_EQ(session.failures(), wanted.failures);
    EXPECT_EQ(session.numOfFailResumeHeart(), wanted.resumePriceBasis);
}

const Action kStart1{Action::StartStep, 1};
const Action kError{Action::Error};

// The values after each script stand in the order score, errors, allowance, reward level,
// failures, resume price basis. A play fails when errors exceed the allowance, so three against 3
// go on and a fourth fails. In SecondFailurePricesEighty the resume takes errors back to 0, and
// four more are needed for the second failure.
INSTANTIATE_TEST_SUITE_P(
    Plays, PlaySessionTest,
    ::testing::Values(
        // Hits: 2 or 1 points, the difficulty's bonus, one more per step after the first, 13x with a mark.
        SessionCase{"EasyHitsInStepOne",
                    Difficulty::easy(),
                    false,
                    {kStart1, {Action::Hit, 2}, {Action::Hit, 1}},
                    3,
                    0,
                    3,
                    0,
                    0,
                    20},
        SessionCase{"HardHitInStepThree",
                    Difficulty::hard(),
                    false,
                    {kStart1, {Action::StartStep, 3}, {Action::Hit, 2}},
                    6,
                    0,
                    4,
                    0,
                    0,
                    20},
        SessionCase{
            "ProgressMarkOnMedium", Difficulty::medium(), false, {kStart1, {Action::Hit, 26}}, 28, 0, 3, 0, 0, 20},
        // A held note's ticks are hits of its collected points.
        SessionCase{"HoldOnMedium", Difficulty::medium(), false, {kStart1, {Action::Hit, 6}}, 8, 0, 3, 0, 0, 20},
        // Errors: the 4th fails step 1; the allowance grows at each step start.
        SessionCase{
            "ThreeErrorsStillPlay", Difficulty::easy(), false, {kStart1, kError, kError, kError}, 0, 3, 3, 0, 0, 20},
        SessionCase{"TheFourthErrorFails",
                    Difficulty::easy(),
                    false,
                    {kStart1, kError, kError, kError, kError},
                    0,
                    4,
                    3,
                    0,
                    1,
                    40},
        SessionCase{"StepTwoAllowsFive", Difficulty::medium(), false,
                    std::vector<Action>{
                        kStart1, kError, kError, kError, {Action::FinishStep}, {Action::StartStep, 2}, kError, kError},
                    0, 5, 5, 7, 0, 20},
        SessionCase{"SecondFailurePricesEighty",
                    Difficulty::easy(),
                    false,
                    {kStart1, kError, kError, kError, kError, {Action::Resume}, kError, kError, kError, kError},
                    0,
                    4,
                    3,
                    0,
                    2,
                    80},
        // Boosters absorb errors as 2 points each; the tutorial counts none.
        SessionCase{"BoostersAbsorbErrors",
                    Difficulty::easy(),
                    false,
                    {kStart1,
                     {Action::Absorbed},
                     {Action::Absorbed},
                     {Action::Absorbed},
                     {Action::Absorbed},
                     {Action::Absorbed}},
                    10,
                    0,
                    3,
                    0,
                    0,
                    20},
        SessionCase{"TheTutorialNeverFails",
                    Difficulty::easy(),
                    true,
                    {kStart1, kError, kError, kError, kError, kError, kError},
                    0,
                    0,
                    3,
                    0,
                    0,
                    20},
        // Step ends give each difficulty's rungs.
        SessionCase{"EasyStarsByPositionThenCrowns", Difficulty::easy(), false,
                    std::vector<Action>{{Action::Position, 30}, {Action::Position, 60}} + steps(4), 0, 0, 7, 6, 0, 20},
        SessionCase{"EasyFailsAtFortyPercent",
                    Difficulty::easy(),
                    false,
                    {kStart1, {Action::Position, 40}, kError, kError, kError, kError},
                    0,
                    4,
                    3,
                    1,
                    1,
                    40},
        SessionCase{"MediumCupsStopAtThree", Difficulty::medium(), false, steps(5), 0, 0, 8, 9, 0, 20},
        SessionCase{"HardDiamondsStopAtThree", Difficulty::hard(), false, steps(4), 0, 0, 7, 12, 0, 20},
        SessionCase{"MediumIgnoresThePosition",
                    Difficulty::medium(),
                    false,
                    {kStart1, {Action::Position, 90}},
                    0,
                    0,
                    3,
                    0,
                    0,
                    20}),
    [](const auto& info) { return std::string(info.param.name); });

// Easy's first two stars by the share of the song played, as the field's rewards row and the rules-only play both
// ask: at 30 % and 60 % of the level's end, one a call, and none for a level without an end.
TEST(PlaySessionStars, EasyPassesTheFirstTwoStarsByTheSharePlayed) {
    struct Case {
        const char* name;
        std::vector<double> playedTo;
        std::int32_t endTime;
        std::int32_t stars;
    };
    // The marks for an end of 10'000 lie at 3'000 and 6'000, and reaching one exactly counts, so
    // 2'999 gives nothing and 3'000 gives a star. 7'000 passes both, yet the second star waits for
    // the next call, here at 7'016. An end of 0 or below gives none, though 7'000 is beyond any
    // share of it.
    const std::vector<Case> cases{
        {"before the first mark", {2999}, 10000, 0},
        {"at the first mark", {3000}, 10000, 1},
        {"past both, one a call", {7000}, 10000, 1},
        {"past both in two calls", {7000, 7016}, 10000, 2},
        {"a level without an end", {7000, 7016}, 0, 0},
        {"an end before the start", {7000, 7016}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaySession session(Difficulty::easy(), false);
        for (double at : c.playedTo) session.songPlayedTo(at, c.endTime);
        EXPECT_EQ(session.getLevelCount(), c.stars);
    }
}

TEST(PlaySessionEvents, ReportEachOutcomeInOrder) {
    testing::ProgressStore progress;
    PlaySession session(Difficulty::medium(), false);
    Recorder recorder;
    session.addListener(recorder);
    session.startStep(1);
    session.scoreHit(2, 1);
    EXPECT_EQ(session.reportError(true), PlaySession::ErrorOutcome::Absorbed);
    for (int error = 0; error < 3; ++error) EXPECT_EQ(session.reportError(false), PlaySession::ErrorOutcome::Counted);
    EXPECT_EQ(session.reportError(false), PlaySession::ErrorOutcome::Failed);
    session.resumeAfterFailure();
    session.finishStep(1);
    session.startStep(2);
    // A change in points follows its cause: the hit of 2 is reported as 4 on medium and then the
    // score as 4, and the absorbed error's 2 brings the score to 6. Failing reports the error
    // first, then failed with the price basis of 40.
    EXPECT_EQ(recorder.seen,
              (std::vector<std::string>{"allowance:3", "hit:4", "score:4", "absorbed:2", "score:6", "error:1",
                                        "error:2", "error:3", "error:4", "failed:40", "resumed:0", "allowance:3!",
                                        "stepEnd:1", "reward:7", "allowance:5!"}));
    session.removeListener(recorder);
    session.scoreHit(1, 2);
    EXPECT_EQ(recorder.seen.size(), 15U) << "a listener that left hears nothing more";
}

TEST(PlaySessionConfiguration, AllowancesComeFromTheConfigurationAtEachChange) {
    testing::ProgressStore progress;
    PlaySession session(Difficulty::easy(), false);
    session.startStep(1);
    // Saved after step 1 has started, so the next check can only pass if the session reads the
    // amounts when it uses them. Step 2 would bring 2 more by default, to 5; with 0 it stays at 3.
    ASSERT_TRUE(ConfigData::saveConfig(R"({"heart60Price":900,"errorLevel2Count":0,"errorBoosterCount":5})"));
    session.startStep(2);
    EXPECT_EQ(session.allowance().numOfNegetivesLimited(), 3) << "an amount of 0 leaves the allowance";
    session.chooseErrorBooster(true);
    // 3 plus the configured 5; taking the choice back below removes the same 5.
    EXPECT_EQ(session.allowance().numOfNegetivesLimited(), 8);
    session.chooseErrorBooster(false);
    EXPECT_EQ(session.allowance().numOfNegetivesLimited(), 3);
}

}  // namespace
}  // namespace beatfall
