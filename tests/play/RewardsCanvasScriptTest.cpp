/*
 * Drives the rewards display through plays and checks which reward level, pictures and animation
 * triggers come out. loadPlay builds a fresh screen with its own PlaySession for one difficulty;
 * playSong then moves the song player the script watches, and levelFinished reports ended steps.
 * Results are read back through getLevelCount, ladder, the active nodes and lastTrigger. The song
 * player belongs to the fixture and is shared by the screens a test loads, while the script and
 * its nodes come with the screen, so loadPlay must come first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/GameShapes.h"
#include "level/CameraScript.h"
#include "play/RewardsCanvasScript.h"
#include "play/rules/PlaySession.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

constexpr int kSampleRate = 8000;
constexpr double kSongSeconds = 10.0;

// The rewards display of a play screen over a play session, with a song player on the headless sound device.
class RewardsCanvasScriptTest : public ::testing::Test {
protected:
    // The song is 8000 * 10 = 80'000 silent samples on one channel; only its length and position
    // matter to the tests.
    RewardsCanvasScriptTest() {
        song = std::make_shared<AudioClip>("song", 1, kSampleRate,
                                           std::vector<float>(static_cast<std::size_t>(kSampleRate * kSongSeconds)));
        songPlayer = std::make_unique<AudioSource>(harness.engine().mixer());
        player = songPlayer.get();
    }

    void loadPlay(int difficulty) {
        // The player outlives the screen, so a song still running from an earlier load is stopped
        // before a new script watches its position.
        player->stop();
        MusicItem level;
        level.endTime = static_cast<std::int32_t>(kSongSeconds * 1000);
        CameraScript::setMusicData(level, "", 0, song, false, Difficulty(difficulty));
        // The builder keeps the difficulty by value and the fixture by pointer: it fills the
        // fixture's rewards pointer when the screen is built, so that pointer is good only after
        // loadScreen below.
        harness.engine().screens().registerScreen(
            "main",
            ScreenDefinition{{}, [this, difficulty](Scene& scene) {
                                 Node& canvas = scene.canvas().addChild("rewards");
                                 canvas.animator.emplace();
                                 // A clip named after its trigger lets lastTrigger tell from
                                 // currentClip() which one fired. The clip has to last longer than
                                 // the 0.1 s or so a test lets pass between a star and its look.
                                 for (const char* trigger :
                                      {"start1StarsAnim", "start2StarsAnim", "start3StarsAnim", "start3CrownsAnim"}) {
                                     canvas.animator->addClip(
                                         AnimationClip{trigger, {{AnimatedProperty::Alpha, {{0, 0}, {10, 1}}}}});
                                 }
                                 rewards = &canvas.addComponent<RewardsCanvasScript>();
                                 rewards->rewardsAnimator = &*canvas.animator;
                                 // A new session for each load starts the ladder at level 0, which
                                 // lets one test run many plays in a row.
                                 rewards->watch(std::make_shared<PlaySession>(Difficulty(difficulty), false));
                                 rewards->musicSource = player;
                                 // 10'000 ms, which puts the easy marks at 3'000 ms (30%) and
                                 // 6'000 ms (60%).
                                 rewards->endTime = static_cast<std::int32_t>(kSongSeconds * 1000);
                                 for (std::size_t i = 0; i < 3; ++i) {
                                     Node& star = canvas.addChild("star" + std::to_string(i + 1));
                                     star.setActive(false);
                                     rewards->starImages[i] = &star;
                                 }
                                 Node& row = canvas.addChild("trophies");
                                 for (Node** image : {&rewards->crownBg, &rewards->centerCrown, &rewards->leftCrown,
                                                      &rewards->rightCrown}) {
                                     *image = &row.addChild("trophy");
                                     (*image)->sprite = GameShapes::sprite(GameShapes::kCrown);
                                     (*image)->setActive(image == &rewards->crownBg);
                                 }
                                 rewards->centerCup = rewards->leftCup = rewards->rightCup =
                                     GameShapes::sprite(GameShapes::kCup);
                                 rewards->CupBg = GameShapes::sprite(GameShapes::kCup, {1, 1}, Color::black());
                                 rewards->centerDiamond = rewards->leftDiamond = rewards->rightDiamond =
                                     GameShapes::sprite(GameShapes::kDiamond);
                                 rewards->DiamondBg = GameShapes::sprite(GameShapes::kDiamond, {1, 1}, Color::black());
                             }});
        harness.loadScreen("main");
    }

    // Plays the song from `fromSeconds` for a while.
    void playSong(double fromSeconds, double forSeconds) {
        player->setClip(song);
        player->setTime(fromSeconds);
        player->play();
        harness.runFor(forSeconds);
    }

    // The trigger fired last since the previous look.
    std::string lastTrigger() {
        Animator& animator = *rewards->rewardsAnimator;
        std::string fired = animator.isPlaying() ? animator.currentClip() : "";
        // Stopping clears what was seen: a second look with no new trigger gives an empty string.
        animator.stop();
        return fired;
    }
    std::vector<bool> trophyRowShown() const {
        return {rewards->centerCrown->activeSelf(), rewards->leftCrown->activeSelf(),
                rewards->rightCrown->activeSelf()};
    }

    // Declared first so it is built before and destroyed after the song player, which is made on
    // its mixer.
    testing::ScreenHarness harness;
    std::shared_ptr<const AudioClip> song;
    std::unique_ptr<AudioSource> songPlayer;
    AudioSource* player = nullptr;
    // Set by the screen builder and replaced at each loadPlay; null before the first one.
    RewardsCanvasScript* rewards = nullptr;
};

struct LadderCase {
    int difficulty;
    double secondsPlayed;  // of step 1, from the song's start
    int stepsFinished;
    int level;
};

TEST_F(RewardsCanvasScriptTest, TheRewardLevelIsTheHighestRungPassed) {
    // Easy reaches 1 and 2 by song position, 3 with step 1 and 4 to 6 with steps 2 to 4. Medium's
    // steps 1 to 3 give 7 to 9 and hard's give 10 to 12. Rows with more steps than rungs, such as
    // medium with five, show the level staying at the top. The played times lie 0.2 s past the
    // marks to leave room for whole frames.
    const std::vector<LadderCase> ladder{
        {1, 0.0, 0, 0}, {1, 3.2, 0, 1},  {1, 6.2, 0, 2},  {1, 6.2, 1, 3},  {1, 6.2, 2, 4},  {1, 6.2, 3, 5},
        {1, 6.2, 4, 6}, {1, 6.2, 6, 6},  {2, 6.2, 0, 0},  {2, 0.0, 1, 7},  {2, 0.0, 2, 8},  {2, 0.0, 3, 9},
        {2, 0.0, 5, 9}, {3, 0.0, 1, 10}, {3, 0.0, 2, 11}, {3, 0.0, 3, 12}, {3, 0.0, 4, 12},
    };
    for (const LadderCase& play : ladder) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << play.difficulty << ", " << play.secondsPlayed << " s, "
                                          << play.stepsFinished << " steps");
        loadPlay(play.difficulty);
        if (play.secondsPlayed > 0) playSong(0.0, play.secondsPlayed);
        for (int step = 1; step <= play.stepsFinished; ++step) rewards->levelFinished(step);
        EXPECT_EQ(rewards->getLevelCount(), play.level);
    }
}

TEST_F(RewardsCanvasScriptTest, EasyStarsComeAtThirtyAndSixtyPercentOfTheSong) {
    loadPlay(1);
    playSong(0.0, 2.9);
    EXPECT_EQ(rewards->getLevelCount(), 0);
    // 2.9 s is 29% of the song and 3.1 s is 31%, so the first mark falls within this run.
    harness.runFor(0.2);
    EXPECT_TRUE(rewards->ladder().is1StarPassed);
    EXPECT_EQ(lastTrigger(), "start1StarsAnim");
    EXPECT_TRUE(rewards->starImages[0]->activeSelf());
    EXPECT_FALSE(rewards->starImages[1]->activeSelf());
    // 3.1 s plus 3.0 s is 6.1 s, just past the second mark.
    harness.runFor(3.0);
    EXPECT_TRUE(rewards->ladder().is2StarPassed);
    EXPECT_EQ(lastTrigger(), "start2StarsAnim");
    rewards->levelFinished(1);
    EXPECT_EQ(lastTrigger(), "start3StarsAnim");
    EXPECT_EQ(rewards->getLevelCount(), 3);
}

TEST_F(RewardsCanvasScriptTest, BothMarksPassedAtOnceGiveOneStarAFrame) {
    loadPlay(1);
    // 7.0 s already lies past both marks, and the run lasts a single frame of 1/60 s.
    playSong(7.0, 1.0 / 60);
    EXPECT_TRUE(rewards->ladder().is1StarPassed);
    EXPECT_FALSE(rewards->ladder().is2StarPassed) << "nothing more in the frame of the first star";
    harness.runFor(1.0 / 60);
    EXPECT_TRUE(rewards->ladder().is2StarPassed);
}

TEST_F(RewardsCanvasScriptTest, FastPlayClosesStepOneWithTheThirdStarAndTheOthersFollowInStepTwo) {
    loadPlay(1);
    playSong(0.0, 1.0);  // fast play ends step 1 long before 30% of the song
    rewards->levelFinished(1);
    // The level is the highest rung passed, not a count of stars: the third star alone gives 3.
    EXPECT_EQ(rewards->getLevelCount(), 3);
    EXPECT_FALSE(rewards->ladder().is1StarPassed);

    playSong(0.0, 6.5);  // step 2 plays the song again from its start
    EXPECT_TRUE(rewards->ladder().is1StarPassed);
    EXPECT_TRUE(rewards->ladder().is2StarPassed);
    EXPECT_EQ(rewards->getLevelCount(), 3);
}

TEST_F(RewardsCanvasScriptTest, MediumShowsCupsInTheTrophyRow) {
    loadPlay(2);
    rewards->levelFinished(1);
    EXPECT_EQ(trophyRowShown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(lastTrigger(), "start3CrownsAnim");
    rewards->levelFinished(2);
    EXPECT_EQ(rewards->getLevelCount(), 8);
    EXPECT_EQ(trophyRowShown(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(rewards->centerCrown->sprite->outline, GameShapes::kCup);
    EXPECT_EQ(rewards->crownBg->sprite->color, Color::black()) << "the background takes CupBg";

    // The earlier look stopped the clip, so this trigger comes from step 2.
    EXPECT_EQ(lastTrigger(), "start3CrownsAnim");
    rewards->levelFinished(2);
    EXPECT_EQ(lastTrigger(), "") << "a step finished twice fires nothing more";
}

TEST_F(RewardsCanvasScriptTest, HardShowsDiamondsAndHasNoFourth) {
    loadPlay(3);
    for (int step = 1; step <= 3; ++step) rewards->levelFinished(step);
    EXPECT_EQ(trophyRowShown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(rewards->leftCrown->sprite->outline, GameShapes::kDiamond);
    // Drops the trigger step 3 left, so an empty answer below speaks for step 4 alone.
    lastTrigger();
    rewards->levelFinished(4);
    EXPECT_EQ(lastTrigger(), "");
    EXPECT_EQ(rewards->getLevelCount(), 12);
}

TEST_F(RewardsCanvasScriptTest, EasyCrownsKeepTheCrownPicturesAndSongPositionCountsOnEasyOnly) {
    loadPlay(1);
    rewards->levelFinished(2);
    EXPECT_EQ(trophyRowShown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(rewards->centerCrown->sprite->outline, GameShapes::kCrown);
    EXPECT_EQ(rewards->getLevelCount(), 4) << "a crown without the third star still counts as level 4";

    loadPlay(2);
    playSong(0.0, 7.0);
    EXPECT_FALSE(rewards->ladder().is1StarPassed);
    EXPECT_EQ(rewards->getLevelCount(), 0);
}

}  // namespace
}  // namespace beatfall
