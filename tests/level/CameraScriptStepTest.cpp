/*
 * Drives whole plays to check how the controller moves between steps and what it asks of the
 * dialogs around it. A play is started, then run until a condition on the controller holds, such
 * as a step number, a halt or the end of a level; a wait that times out ends the test there.
 * Misses are often reported by direct calls instead of falling circles. What reaches the dialogs
 * is read back from the recorder or from BackKeyDialogs. The music data is shared between screens,
 * so a test with two finishes with the first before opening the second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CameraScriptScreen.h"
#include "RecordingPlayFlow.h"
#include "engine/Node.h"
#include "engine/audio/AudioClip.h"
#include "game/PersianDigits.h"
#include "game/PlayerTexts.h"
#include "level/StarterCircleCanvasScript.h"
#include "play/InGameTotalScoreScript.h"
#include "play/NegetiveCountScript.h"
#include "play/rules/EndOfPlayFlow.h"
#include "play/rules/HeartPanelFlow.h"
#include "play/rules/PauseFlow.h"
#include "play/rules/PlaySession.h"
#include "support/StepTable.h"

namespace beatfall::testing {
namespace {

// One beat and a 2 s song keep a step brief, so tests can run through several steps in a few
// seconds.
MusicItem shortLevel() {
    MusicItem level;
    level.beatList = {1000};
    level.endTime = 2000;
    return level;
}

// While hasLevelEnded() is true the step counter may still show the step just finished, so both
// conditions are needed to know that the wanted step is being played. False means it was not
// reached within 60 s.
bool runToStep(CameraScriptScreen& screen, int step) {
    return screen.harness.runUntil([&] { return screen.camera->currentStep() == step && !screen.camera->hasLevelEnded(); }, 60);
}

class CameraScriptSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(CameraScriptSteps, EachStepReplaysTheSongFasterWithItsLookAheadRecomputed) {
    const StepCase wanted = GetParam();
    CameraScriptScreen screen(shortLevel(), 1);
    screen.absorbMisses();
    screen.pressPlay();
    ASSERT_TRUE(runToStep(screen, wanted.step));

    EXPECT_FLOAT_EQ(static_cast<float>(screen.camera->audioSource->pitch()), wanted.pitch);
    EXPECT_FLOAT_EQ(screen.camera->fallSpeed(), wanted.speed);
    EXPECT_EQ(screen.camera->lookAhead().circlesDeltaTime, wanted.circlesDeltaTime);
    EXPECT_EQ(screen.camera->lookAhead().continusCircleLimitTime, wanted.continusCircleLimitTime);
    // The song starts again from its beginning, and the beat list from its first entry.
    EXPECT_TRUE(screen.camera->audioSource->isPlaying());
    EXPECT_LT(screen.camera->audioSource->time(), 0.5);
    EXPECT_EQ(screen.camera->scheduler().beats().index(), 0);
    // lastBeat() is the beat brought forward by the look-ahead, not the note's own moment: with a
    // look-ahead of 914 it is 1000 − 914 = 86.
    EXPECT_EQ(screen.camera->lastBeat(), 1000 - wanted.circlesDeltaTime);
}

// The first four: an easy play waits at its final prompt in the fifth.
INSTANTIATE_TEST_SUITE_P(Steps, CameraScriptSteps, ::testing::ValuesIn(kStepTable.begin(), kStepTable.begin() + 4));

struct PromptCase {
    int difficulty;
    int promptStep;
};

class CameraScriptFinalPrompt : public ::testing::TestWithParam<PromptCase> {};

// On easy the play goes through step 4, stops at the prompt with the counter at 5, goes on at the
// press and reaches 6 with no second prompt; medium and hard do the same one step earlier.
TEST_P(CameraScriptFinalPrompt, AfterTheLastRewardedStepThePlayWaitsForThePlayButton) {
    const PromptCase wanted = GetParam();
    CameraScriptScreen screen(shortLevel(), wanted.difficulty);
    screen.absorbMisses();
    screen.flow->selectedBoosters = {BoosterKind::Shield};
    screen.pressPlay();
    ASSERT_TRUE(runToStep(screen, wanted.promptStep - 1));
    EXPECT_FALSE(screen.camera->isAtFinalPrompt());

    ASSERT_TRUE(screen.harness.runUntil([&] { return screen.camera->isAtFinalPrompt(); }, 30));
    EXPECT_EQ(screen.camera->currentStep(), wanted.promptStep);
    StarterCircleCanvasScript* starter = screen.camera->StarterCircleScript;
    EXPECT_TRUE(starter->isShowing());
    EXPECT_TRUE(starter->playButton->activeInHierarchy());
    EXPECT_TRUE(starter->endGameCircleImage->activeInHierarchy());
    EXPECT_EQ(starter->description->label->text, PlayerTexts::kFinalPrompt);
    // It waits: the song stays stopped however long nobody answers.
    screen.harness.runFor(5);
    EXPECT_TRUE(screen.camera->isAtFinalPrompt());
    EXPECT_FALSE(screen.camera->audioSource->isPlaying());

    screen.pressPlay();
    EXPECT_FALSE(screen.camera->hasLevelEnded());
    EXPECT_TRUE(screen.camera->audioSource->isPlaying());
    EXPECT_EQ(screen.flow->record.spentBoosters, std::vector<BoosterKind>{BoosterKind::Shield})
        << "the chosen boosters are taken once a play, not again at the prompt";
    // The next step starts without a prompt.
    ASSERT_TRUE(runToStep(screen, wanted.promptStep + 1));
    // The extra second gives a late prompt time to show itself; checking in the first frame of the
    // step could miss it.
    screen.harness.runFor(1);
    EXPECT_FALSE(screen.camera->isAtFinalPrompt());
}

INSTANTIATE_TEST_SUITE_P(Difficulties, CameraScriptFinalPrompt,
                         ::testing::Values(PromptCase{1, 5}, PromptCase{2, 4}, PromptCase{3, 4}));

class CameraScriptMissReport : public ::testing::Test {
protected:
    // Its only beat is 50 s away, so no circle comes out during these short runs and the misses
    // counted are just those the test reports itself.
    static MusicItem farLevel() {
        MusicItem level;
        level.beatList = {50000};
        level.endTime = 60000;
        return level;
    }
    // A point on lane n from the right, at the bottom edge of the field.
    static Vec2 onLane(int laneFromRight) {
        // Counts from the end of the table: 1 is the last entry. 0 or a number above the table's
        // size would index outside it.
        const auto& lanes = CameraScript::randomLevels();
        return {lanes[lanes.size() - static_cast<std::size_t>(laneFromRight)], -5};
    }
};

// Misses go lane 2, lane 1, the gap, lane 4. The gap shows no flash but still counts, so the tally
// is 3 with the song running, and the fourth miss halts it and reports a failure at the resume
// price of 40.
TEST_F(CameraScriptMissReport, EveryMissFlashesItsLaneAndTheFourthOfStepOneFailsThePlay) {
    CameraScriptScreen screen(farLevel(), 1);
    screen.pressPlay();
    screen.harness.runFor(0.1);
    CameraScript& camera = *screen.camera;

    camera.createAndReleaseNegetiveScore(0, onLane(2));
    EXPECT_TRUE(camera.warning2->activeSelf());
    EXPECT_FALSE(camera.warning1->activeSelf());
    screen.harness.runFor(0.35);
    EXPECT_FALSE(camera.warning2->activeSelf());

    camera.createAndReleaseNegetiveScore(0, onLane(1));
    camera.createAndReleaseNegetiveScore(0, {0.0F, -5});  // the gap between the middle lanes: no flash
    EXPECT_FALSE(camera.isHalted());
    EXPECT_EQ(camera.session().allowance().numOfNegetives(), 3);
    EXPECT_TRUE(screen.flow->record.failures.empty());

    camera.createAndReleaseNegetiveScore(0, onLane(4));
    EXPECT_TRUE(camera.isHalted());
    EXPECT_FALSE(camera.audioSource->isPlaying());
    EXPECT_EQ(camera.gramaphoneDiskAnimator->speed, 0.0F);
    ASSERT_EQ(screen.flow->record.failures.size(), 1U);
    EXPECT_EQ(screen.flow->record.failures[0].resumePrice, 40);
    EXPECT_EQ(camera.numOfFailResumeHeart(), 40);
    // Written at the step's start, before the recorder took the hand-over back: the real dialog holds it.
    EXPECT_EQ(screen.harness.scene().canvas().find("textOfErrorDialog")->label->text,
              PersianDigits::of("تا این مرحله فقط می تونستی 3 بار اشتباه کنی"));
}

TEST_F(CameraScriptMissReport, TutorialFlashesWithoutCountingAndAShieldTurnsTheMissIntoPoints) {
    CameraScriptScreen tutorial(farLevel(), 1, true);
    tutorial.pressPlay();
    // Six misses are two more than would halt an ordinary easy play in step one.
    for (int miss = 0; miss < 6; ++miss) tutorial.camera->createAndReleaseNegetiveScore(0, onLane(3));
    EXPECT_TRUE(tutorial.camera->warning3->activeSelf());
    EXPECT_EQ(tutorial.camera->session().allowance().numOfNegetives(), 0);
    EXPECT_FALSE(tutorial.camera->isHalted());

    CameraScriptScreen shielded(farLevel(), 1);
    shielded.pressPlay();
    shielded.absorbMisses();
    shielded.camera->createAndReleaseNegetiveScore(0, onLane(1));
    EXPECT_EQ(shielded.camera->session().scoreNum(), 2);
    EXPECT_FALSE(shielded.camera->warning1->activeSelf());
    EXPECT_EQ(shielded.camera->session().allowance().numOfNegetives(), 0);
}

TEST(CameraScriptStepEnd, ASongShorterThanTheLevelEndsTheStepWhenItRunsOut) {
    MusicItem level = shortLevel();
    level.endTime = 5000;  // a test chart's end: its last note plus two seconds, past the end of its audio
    CameraScriptScreen screen(level, 1);
    screen.absorbMisses();
    constexpr int kRate = 8000;
    // Replaces the clip chosen by the screen's constructor, so it has to come before pressPlay.
    // One channel of 2 × 8000 samples at 8000 per second lasts 2 s, while the level claims 5 s, so
    // the song stops before the level's end is reached.
    CameraScript::setMusicData(level, "", 30000,
                               std::make_shared<AudioClip>("short", 1, kRate, std::vector<float>(2 * kRate)), false, Difficulty::easy());
    screen.pressPlay();
    // The limit of 4 s is below the level's end at 5 s, so success here has to come from the song
    // running out.
    ASSERT_TRUE(screen.harness.runUntil([&] { return screen.camera->hasLevelEnded(); }, 4));
    EXPECT_EQ(screen.camera->currentStep(), 1);
    ASSERT_TRUE(runToStep(screen, 2));
    EXPECT_TRUE(screen.camera->audioSource->isPlaying()) << "step 2 plays the song again from its start";
}

TEST(CameraScriptHandOver, PlaySpendsTheChosenBoostersAndALevelWithoutBeatsNeverStarts) {
    MusicItem empty = shortLevel();
    empty.beatList.clear();
    CameraScriptScreen idle(empty, 1);
    idle.pressPlay();
    idle.harness.runFor(0.5);
    EXPECT_FALSE(idle.camera->hasStarted());
    EXPECT_FALSE(idle.camera->audioSource->isPlaying());
    EXPECT_TRUE(idle.flow->record.spentBoosters.empty());

    CameraScriptScreen screen(shortLevel(), 2);
    screen.flow->selectedBoosters = {BoosterKind::Error, BoosterKind::Fast};
    screen.pressPlay();
    EXPECT_TRUE(screen.camera->hasStarted());
    // The expected order differs from the order chosen: the controller takes boosters in its own
    // sequence, Fast before Error.
    EXPECT_EQ(screen.flow->record.spentBoosters, (std::vector<BoosterKind>{BoosterKind::Fast, BoosterKind::Error}));
    EXPECT_EQ(screen.flow->record.boosterPanelHides, 1);
    EXPECT_EQ(screen.camera->gramaphoneDiskAnimator->speed, 1.0F);

    // The back key asks for the pause; the default halts the play.
    screen.harness.pressBack();
    EXPECT_EQ(screen.flow->record.pauseRequests, 1);
    EXPECT_TRUE(screen.camera->isHalted());
    EXPECT_FALSE(screen.camera->audioSource->isPlaying());
    screen.camera->onResumeClick();
    // The play stays halted through the count-down, so the resume click alone does not restart the
    // song.
    ASSERT_TRUE(screen.harness.runUntil([&] { return !screen.camera->isHalted(); }, 5));
    EXPECT_GT(screen.harness.engine().time().gameTime(), 3.2);  // four count-down beats 0.8 s apart
    ASSERT_TRUE(screen.harness.runUntil([&] { return screen.camera->hasLevelEnded(); }, 5));
    ASSERT_FALSE(screen.flow->record.events.empty());
    EXPECT_EQ(screen.flow->record.events[0].name, "gamepage_end_step");
    // The value is the number of the step that has just ended, as text.
    EXPECT_EQ(screen.flow->record.events[0].value, "1");
}

TEST(CameraScriptHandOver, FastPlayRunsOnItsFastClockWithItsJingle) {
    MusicItem level = shortLevel();
    CameraScriptScreen screen(level, 1);
    screen.camera->isFastBoosterEnabled = true;  // as the fast toggle chooses it
    screen.pressPlay();
    EXPECT_TRUE(screen.camera->isFastPlayClock());
    EXPECT_DOUBLE_EQ(screen.harness.engine().time().timeScale(), 20.0);
    EXPECT_DOUBLE_EQ(screen.camera->audioSource->volume(), 0.0);
    const float scale = screen.camera->fastPlayScale();
    EXPECT_GT(scale, 0.0F);
    ASSERT_TRUE(screen.harness.runUntil([&] { return screen.camera->fastMusicAudioSource->isPlaying(); }, 2))
        << "the built-in jingle is loaded and played";
    // The clock follows the song's position stretched by the scale: at a scale of 2, 0.25 s into
    // the song would read 500. The two may differ by at most 1 ms.
    EXPECT_NEAR(screen.camera->readClock(), screen.camera->audioSource->time() * scale * 1000.0, 1.0);
}

TEST(CameraScriptHandOver, AHandOverLeftUnboundIsSkippedAndTheOthersStillHear) {
    CameraScriptScreen screen(shortLevel(), 2);
    CameraScript& camera = *screen.camera;
    // Each hand-over is a separate pointer, cleared before play starts, so the first press already
    // meets the gaps. The pause flow stays bound for now, to show that missing hand-overs do not
    // silence the rest.
    camera.heartPanelFlow = nullptr;
    camera.boosterFlow = nullptr;
    camera.analytics = nullptr;
    camera.failureFlow = nullptr;
    screen.flow->selectedBoosters = {BoosterKind::Fast};

    screen.pressPlay();
    EXPECT_TRUE(camera.hasStarted());
    EXPECT_TRUE(screen.flow->record.spentBoosters.empty()) << "no booster flow, nothing spent";
    EXPECT_EQ(screen.flow->record.boosterPanelHides, 0);
    // Without a heart panel the back key goes straight to the pause.
    screen.harness.pressBack();
    EXPECT_EQ(screen.flow->record.pauseRequests, 1);
    EXPECT_TRUE(camera.isHalted());
    // With the pause flow gone too, the back key and the resume touch nothing but the play.
    camera.pauseFlow = nullptr;
    screen.harness.pressBack();
    camera.onResumeClick();
    EXPECT_EQ(screen.flow->record.pauseDialogHides, 0);
    ASSERT_TRUE(screen.harness.runUntil([&] { return !camera.isHalted(); }, 5));

    // The failure is still the play's, only no dialog is told.
    for (int miss = 0; miss < 20 && !camera.isHalted(); ++miss) camera.createAndReleaseNegetiveScore(0, {0.0F, -5});
    // The loop reports misses until the play halts, with 20 as a bound, so a play that never fails
    // ends in a failed check instead of looping for ever. Its point at x = 0 is the gap between
    // the middle lanes.
    EXPECT_TRUE(camera.isHalted());
    EXPECT_EQ(camera.failureCount(), 1);
    EXPECT_TRUE(screen.flow->record.failures.empty());
    camera.resumePlay();
    ASSERT_TRUE(screen.harness.runUntil([&] { return camera.hasLevelEnded(); }, 5));
    EXPECT_TRUE(screen.flow->record.events.empty()) << "no analytics bound, no event";
}

// The dialogs the back key consults, each saying whether it is shown and writing down what it was asked.
struct BackKeyDialogs : HeartPanelFlow, PauseFlow, EndOfPlayFlow {
    bool heartPanelShown = false;
    bool pauseDialogShown = false;
    bool endDialogShown = false;
    // One list for the three interfaces keeps the calls in order and shows any extra one.
    std::vector<std::string> asked;

    bool isHeartAddPanelShown() override { return heartPanelShown; }
    void closeHeartAddPanels() override { asked.emplace_back("closeHeartAddPanels"); }
    bool isPauseDialogShown() override { return pauseDialogShown; }
    void onPauseRequested() override { asked.emplace_back("onPauseRequested"); }
    void hidePauseDialog() override { asked.emplace_back("hidePauseDialog"); }
    void onEndGame() override { asked.emplace_back("onEndGame"); }
    bool isEndDialogShown() override { return endDialogShown; }
    void loadMenu() override { asked.emplace_back("loadMenu"); }
};

struct BackKeyCase {
    const char* name;
    bool heartPanelShown;
    bool paused;
    bool pauseDialogShown;
    bool endDialogShown;
    const char* wanted;  // empty: nothing is asked
};

class CameraScriptBackKey : public ::testing::TestWithParam<BackKeyCase> {};

// A shown heart panel is closed and nothing else happens. Otherwise a running play asks for the
// pause; a paused one loads the menu if the results are shown without the pause dialog, and in
// other cases does nothing.
TEST_P(CameraScriptBackKey, AsksTheHeartPanelThenThePauseThenTheResults) {
    const BackKeyCase& wanted = GetParam();
    CameraScriptScreen screen(shortLevel(), 1);
    BackKeyDialogs dialogs;
    dialogs.heartPanelShown = wanted.heartPanelShown;
    dialogs.pauseDialogShown = wanted.pauseDialogShown;
    dialogs.endDialogShown = wanted.endDialogShown;
    screen.camera->heartPanelFlow = &dialogs;
    screen.camera->pauseFlow = &dialogs;
    screen.camera->endOfPlayFlow = &dialogs;
    // Pausing directly must ask nothing of the dialogs, or the exact comparison below would find
    // an extra entry.
    if (wanted.paused) screen.camera->pause();

    screen.harness.pressBack();
    // An empty wanted becomes an empty list, not a list holding one empty string, which would not
    // match a key press that asks nothing.
    const std::vector<std::string> expected =
        std::string(wanted.wanted).empty() ? std::vector<std::string>{} : std::vector<std::string>{wanted.wanted};
    EXPECT_EQ(dialogs.asked, expected);
}

// In the second row the results are shown but the play is not paused, and the pause request still
// wins: the results count only once the play is paused.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, CameraScriptBackKey,
    ::testing::Values(BackKeyCase{"HeartPanelFirstEvenOverTheResults", true, true, false, true, "closeHeartAddPanels"},
                      BackKeyCase{"PlayingAsksForThePause", false, false, false, true, "onPauseRequested"},
                      BackKeyCase{"ResultsWithoutPauseDialogLoadTheMenu", false, true, false, true, "loadMenu"},
                      BackKeyCase{"ThePauseDialogKeepsThePlayScreen", false, true, true, true, ""},
                      BackKeyCase{"PausedWithoutResultsDoesNothing", false, true, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace beatfall::testing
