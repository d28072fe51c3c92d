/*
 * Drives the lane buttons of the play screen with simulated fingers and checks what the circles,
 * scores, errors, noises and tutorial hints do in return. A test calls load, which stores the
 * level and difficulty, has build assemble a small play screen, and runs a frame so that the
 * components settle. It then drops circles over lanes, sends touches through the harness and reads
 * the results from the circle's note, the button and the controller. The level data and the
 * tutorial state are static and outlive a screen, so they must be set before the part that reads
 * them runs. Lanes are numbered from 1 at the right.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CirclePlacement.h"
#include "RecordingPlayFlow.h"
#include "engine/Node.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/PlayerTexts.h"
#include "level/BottomButttonScript.h"
#include "level/CameraScript.h"
#include "level/CircleFactory.h"
#include "level/CircleScript.h"
#include "level/EventManager.h"
#include "level/LaneButtonRow.h"
#include "level/SizeUtils.h"
#include "level/StarterCircleCanvasScript.h"
#include "level/StarterCircleView.h"
#include "level/TutorialBackgroundScript.h"
#include "level/TutorialOverlayView.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

using State = CircleScript::State;

// Makes a clip of zero samples, so the song clock can run without sound: 60 seconds at 8000
// samples a second gives 480,000 of them.
std::shared_ptr<const AudioClip> silence(double seconds) {
    constexpr int kRate = 8000;
    return std::make_shared<const AudioClip>("silence", 1, kRate,
                                             std::vector<float>(static_cast<std::size_t>(seconds * kRate)));
}

// A play screen cut down to what the lanes work with: the play controller, the circle template, the lane buttons,
// the starter circle and the tutorial overlay, bound as the screen binds them.
class LaneButtonTest : public ::testing::Test {
protected:

    // The level data goes in before the screen loads, because the buttons fit themselves to the
    // chosen difficulty when they start. A test may call this several times; each call builds a
    // new screen, so nodes and circles taken from the one before must not be used again.
    void load(int difficulty, bool tutorial = false, const MusicItem& level = {}) {
        CameraScript::setMusicData(level, "", 30000, silence(60), tutorial, Difficulty(difficulty));
        SizeUtils::useCamera(harness.engine().camera());
        harness.engine().screens().registerScreen("main", ScreenDefinition{{}, [this](Scene& scene) { build(scene); }});
        harness.loadScreen("main");
        // One frame lets the components start: after it the unused lanes are gone and the others
        // have their size.
        harness.runFor(1.0 / 60);
    }

    // Builds the nodes and ties them together by hand. The controller has to come before the
    // circle template, which is built with its list of live circles, and before the buttons, which
    // keep a pointer to it.
    void build(Scene& scene) {
        Node& world = scene.world();
        world.addChild("EventManager").addComponent<EventManager>();
        Node& main = world.addChild("Main Camera");
        flow = &main.addComponent<testing::RecordingPlayFlow>();
        controller = &main.addComponent<CameraScript>();
        controller->screenHooks = flow;
        flow->takeHandOversOf(*controller);
        controller->circle = CircleFactory::buildTemplate(world, controller->liveCircles());

        row = buildLaneButtonRow(world, scene.canvas());
        starter = buildStarterCircle(scene.canvas());
        tutorial = buildTutorialOverlay(scene.canvas());
        starter.script->pace = controller;
        controller->StarterCircleGO = starter.root;
        controller->StarterCircleScript = starter.script;
        controller->tutorialPanel = tutorial.root;
        // Pointers to the controller's six separate warning fields, so that the loop below can
        // fill them by number: lane n goes with index n - 1.
        Node** warnings[] = {&controller->warning1, &controller->warning2, &controller->warning3,
                             &controller->warning4, &controller->warning5, &controller->warning6};
        // All lanes are bound whatever the difficulty, since the surplus buttons still exist here
        // and remove themselves only later.
        for (int n = 1; n <= LaneButtonRow::kMaxLanes; ++n) {
            BottomButttonScript& button = *row.script(n);
            button.cameraScript = controller;
            button.starterCircle = starter.script;
            button.tutorialBackgroundScript = tutorial.backgroundScript;
            *warnings[n - 1] = row.errorImages[static_cast<std::size_t>(n - 1)];
        }
    }

    // A circle placed as the pool places it, started at a reference point over lane n (from the right).
    CircleScript& dropCircle(int lane, float referenceY, float lineDuration = 0) {
        // Takes the same steps for each circle: create it from the template, bind it to the
        // controller, then start it at the lane's x. A line duration of 0 makes a note to tap, a
        // positive one a note to hold.
        CircleScript& circle = CircleFactory::createCircle(controller->circle);
        controller->bindCircle(circle);
        return testing::startCircleAt(circle, {SizeUtils::getBottomButtonCenter(lane).x, referenceY}, lineDuration);
    }

    // The default height is the middle of a button. Buttons are 4 units high around y = -3, so
    // they reach from -5 to -1, and a worldY of 0 or 1 lies above them.
    Vec2 laneOnScreen(int lane, float worldY = -3.0F) {
        return harness.engine().camera().worldToScreen({SizeUtils::getBottomButtonCenter(lane).x, worldY});
    }
    void tapLane(int lane) { harness.tap(laneOnScreen(lane)); }
    // Leaves the finger down after one frame. End it with lift, using the same finger number.
    void press(int lane, int finger) {
        harness.backend().touchDown(finger, laneOnScreen(lane));
        harness.backend().step();
    }
    // Two held notes on the two rightmost lanes, each held by its own finger for half a second.
    std::pair<CircleScript&, CircleScript&> holdTwoLanes() {
        // Loads the screen itself, so a test that calls this must not rely on anything it set up
        // earlier. The 3 second lines far outlast the half second of holding, so both holds are
        // still running on return.
        load(1);
        starter.script->hide();
        CircleScript& right = dropCircle(1, -0.2F, 3.0F);
        CircleScript& next = dropCircle(2, -0.2F, 3.0F);
        // No frame runs between the two touches, so both arrive in the same one.
        harness.backend().touchDown(0, laneOnScreen(1));
        harness.backend().touchDown(1, laneOnScreen(2));
        harness.runFor(0.5);
        return {right, next};
    }

    // Runs just one frame, and the frame that sees the finger leave still counts it on the lane.
    // Tests therefore run at least one more before they look at the result.
    void lift(int lane, int finger) {
        harness.backend().touchUp(finger, laneOnScreen(lane));
        harness.backend().step();
    }
    // Meant to be compared before and after an action; the difference is the number of scores
    // shown meanwhile.
    std::size_t floatingScores() const { return controller->circle.parentForScore->children().size(); }

    // Declared first so that it is destroyed last: the members below point into the scene it runs.
    testing::ScreenHarness harness;
    // Null until load has run, and set anew by build on each load, like the views below.
    testing::RecordingPlayFlow* flow = nullptr;
    CameraScript* controller = nullptr;
    LaneButtonRow row;
    StarterCircleView starter;
    TutorialOverlayView tutorial;
};

TEST_F(LaneButtonTest, ButtonsFitTheDifficultyAndCarryTheirImages) {
    struct Case {
        int difficulty;
        int lanes;
        float imageWidth;  // interface units
        const char* keys;  // the default lane keys, left to right
    };
    // The images of a row share 320 interface units: 320 / 4 = 80, 320 / 6 = 53.33 and 320 / 5 =
    // 64. The lane count does not rise with the difficulty, as 2 has six lanes and 3 has five.
    const Case cases[] = {{1, 4, 80.0F, "DFJK"}, {2, 6, 53.333332F, "SDFJKL"}, {3, 5, 64.0F, "SDFJK"}};
    for (const Case& layout : cases) {
        SCOPED_TRACE(layout.difficulty);
        load(layout.difficulty);
        const Canvas& canvas = harness.engine().canvas();
        for (int n = 1; n <= LaneButtonRow::kMaxLanes; ++n) {
            SCOPED_TRACE(n);
            const std::string lane = std::to_string(n);
            // The button is a world node and its two images are canvas nodes, so they are looked
            // up in different trees. On an unused lane the button must be gone, while its images
            // stay in the tree but hidden.
            Node* button = harness.scene().world().find("Button" + lane);
            Node* selected = harness.scene().canvas().find("Selected" + lane);
            Node* error = harness.scene().canvas().find("Error" + lane);
            ASSERT_NE(selected, nullptr);
            ASSERT_NE(error, nullptr);
            if (n > layout.lanes) {
                EXPECT_EQ(button, nullptr) << "unused lanes remove themselves";
                EXPECT_FALSE(selected->activeInHierarchy());
                EXPECT_FALSE(error->activeInHierarchy());
                continue;
            }
            ASSERT_NE(button, nullptr);
            const Vec2 size = SizeUtils::getBottomBottonSize();
            const Vec2 centre = SizeUtils::getBottomButtonCenter(n);
            EXPECT_NEAR(button->scale.x, size.x, 1e-5F);
            EXPECT_NEAR(button->scale.y, 4.0F, 1e-5F);
            EXPECT_NEAR(button->worldPosition().x, centre.x, 1e-5F);
            EXPECT_NEAR(button->worldPosition().y, -3.0F, 1e-5F);

            // Takes the button's centre from world to screen to canvas, so that it can be compared
            // with the images, which live in canvas units.
            const float centreOnCanvas = canvas.screenToCanvas(laneOnScreen(n)).x;
            for (const Node* image : {selected, error}) {
                EXPECT_FLOAT_EQ(image->sprite->size.x, layout.imageWidth);
                EXPECT_NEAR(canvas.positionOf(*image).x, centreOnCanvas, 0.5F) << "on the button's centre";
            }
            BottomButttonScript& script = *button->getComponent<BottomButttonScript>();
            EXPECT_TRUE(script.isInside(laneOnScreen(n)));
            EXPECT_FALSE(script.isInside(laneOnScreen(n, 0.0F))) << "above the buttons";
            // The leftmost lane has no neighbour with a higher number, so it is left out.
            if (n < layout.lanes) {
                EXPECT_FALSE(script.isInside(laneOnScreen(n + 1))) << "the neighbour's lane";
            }
            EXPECT_FALSE(script.noiseAudioSourcce->isPlaying());
        }
        const std::vector<KeyPointBinding>& keys = harness.engine().keyPoints().bindings();
        ASSERT_EQ(keys.size(), static_cast<std::size_t>(layout.lanes)) << "the lanes a keyboard can press";
        for (int i = 0; i < layout.lanes; ++i) {
            const auto index = static_cast<std::size_t>(i);
            EXPECT_EQ(keys[index].key, std::string(1, layout.keys[index]));
            // Keys run from left to right but lanes count from the right. With four lanes, key 0
            // (D) belongs to lane 4 and key 3 (K) to lane 1.
            EXPECT_EQ(keys[index].worldPosition, SizeUtils::getBottomButtonCenter(layout.lanes - i));
        }
    }
    // Loading an empty screen takes the play screen down, and its key bindings must go with it.
    harness.engine().screens().registerScreen("menu", ScreenDefinition{{}, [](Scene&) {}});
    harness.loadScreen("menu");
    EXPECT_TRUE(harness.engine().keyPoints().bindings().empty()) << "no lanes once the play screen is gone";
}

TEST_F(LaneButtonTest, ATapHitsEveryCircleOnTheLaneAndNoOther) {
    load(1);
    starter.script->hide();
    controller->setFallSpeed(0);  // the circles stay where they are put
    CircleScript& lower = dropCircle(2, -0.5F);
    CircleScript& higher = dropCircle(2, 0.2F);
    CircleScript& neighbour = dropCircle(3, -0.5F);
    harness.runFor(1.0 / 60);

    tapLane(2);
    EXPECT_EQ(lower.note().state, State::Hited);
    EXPECT_EQ(higher.note().state, State::Hited);
    EXPECT_EQ(neighbour.note().state, State::NotHited);
    // One tap that hits two circles is not an error for either of them.
    EXPECT_EQ(controller->missReportCount(), 0);
}

TEST_F(LaneButtonTest, AFingerSlidingOntoALaneHitsNothing) {
    load(1);
    starter.script->hide();
    controller->setFallSpeed(0);
    CircleScript& circle = dropCircle(2, -0.5F);
    BottomButttonScript& button = *row.script(2);
    harness.runFor(1.0 / 60);

    // The touch begins at y = 1, two units above the buttons' top edge at -1. Only a touch that
    // begins on a lane may hit there, while the pressed state and the highlight follow wherever
    // the finger is now.
    harness.backend().touchDown(0, laneOnScreen(2, 1.0F));  // above the buttons
    harness.backend().step();
    harness.backend().touchMove(0, laneOnScreen(2));
    harness.runFor(3.0 / 60);
    EXPECT_EQ(circle.note().state, State::NotHited);
    EXPECT_TRUE(button.isPressing);
    EXPECT_TRUE(row.selectedImages[1]->activeSelf()) << "the lane lights up all the same";
    EXPECT_EQ(controller->missReportCount(), 0);

    harness.backend().touchUp(0, laneOnScreen(2));
    harness.runFor(2.0 / 60);
    EXPECT_FALSE(button.isPressing);
    EXPECT_FALSE(row.selectedImages[1]->activeSelf());
}

TEST_F(LaneButtonTest, AnEmptyLaneTapMakesTheNoiseAndIsAnErrorUnlessTheStarterCircleShows) {
    for (bool starterShows : {true, false}) {
        SCOPED_TRACE(starterShows);
        // A new screen for each round starts the error count at 0 again and brings the starter
        // circle back.
        load(1);
        if (!starterShows) starter.script->hide();
        BottomButttonScript& button = *row.script(3);

        tapLane(3);
        EXPECT_TRUE(button.noiseAudioSourcce->isPlaying());
        EXPECT_EQ(controller->missReportCount(), starterShows ? 0 : 1);
        EXPECT_EQ(controller->warning3->activeSelf(), !starterShows) << "the lane flashes on an error";

        harness.runFor(0.05);
        // Had the first noise simply gone on, its time would now be later than this value. An
        // earlier time shows that the second tap restarted it.
        const double heardBefore = button.noiseAudioSourcce->time();
        tapLane(3);
        EXPECT_LT(button.noiseAudioSourcce->time(), heardBefore) << "the noise starts again from its beginning";
    }
}

TEST_F(LaneButtonTest, WhilePausedOutsideTheTutorialTouchesDoNothing) {
    load(1);
    starter.script->hide();
    controller->setFallSpeed(0);
    CircleScript& circle = dropCircle(1, -0.5F);
    controller->pause();

    press(1, 0);
    harness.runFor(2.0 / 60);
    EXPECT_EQ(circle.note().state, State::NotHited);
    EXPECT_FALSE(row.script(1)->isPressing);
    EXPECT_FALSE(row.selectedImages[0]->activeSelf());
    lift(1, 0);
    // With the starter circle hidden, a tap on this empty lane would count as an error if the game
    // were running, so a count of 0 shows that the pause blocks it.
    tapLane(2);
    EXPECT_EQ(controller->missReportCount(), 0);
}

TEST_F(LaneButtonTest, LiftingAFingerEndsTheHoldsOfItsLaneOnly) {
    auto [right, next] = holdTwoLanes();
    ASSERT_EQ(right.note().state, State::Hitting);
    ASSERT_EQ(next.note().state, State::Hitting);
    // Points must have gathered before the lift, or the check for 0 after it would prove nothing.
    EXPECT_GT(right.note().lineScore, 0);
    const std::size_t scoresBefore = floatingScores();

    lift(1, 0);
    harness.runFor(1.0 / 60);
    EXPECT_EQ(right.note().state, State::FinishHitting);
    EXPECT_EQ(right.note().lineScore, 0) << "its points were shown";
    EXPECT_EQ(floatingScores(), scoresBefore + 1);
    EXPECT_EQ(next.note().state, State::Hitting) << "the other finger still holds";
    // Each lane keeps its own list of held circles, so ending the hold on lane 1 must leave the
    // entry of lane 2 in place.
    EXPECT_TRUE(row.script(1)->hittedCircle.empty());
    EXPECT_EQ(row.script(2)->hittedCircle.size(), 1U);

    lift(2, 1);
    harness.runFor(1.0 / 60);
    EXPECT_EQ(next.note().state, State::FinishHitting) << "the last finger lifted ends every hold";
    EXPECT_EQ(floatingScores(), scoresBefore + 2);
    EXPECT_TRUE(row.script(2)->hittedCircle.empty());
}

TEST_F(LaneButtonTest, LiftingBothFingersAtOnceEndsAllHolds) {
    auto [right, next] = holdTwoLanes();
    // Both fingers leave before the next frame runs, so the buttons see the two lifts together and
    // not one after the other as in the test above.
    harness.backend().touchUp(0, laneOnScreen(1));
    harness.backend().touchUp(1, laneOnScreen(2));
    harness.runFor(2.0 / 60);
    EXPECT_EQ(right.note().state, State::FinishHitting);
    EXPECT_EQ(next.note().state, State::FinishHitting);
    EXPECT_EQ(right.note().lineScore + next.note().lineScore, 0);
}

// Clearing the field (the shield running out, a resume after failure) destroys the circles a finger may hold.
TEST_F(LaneButtonTest, AHoldOnACircleRemovedFromTheFieldEndsQuietly) {
    load(1);
    starter.script->hide();
    CircleScript& held = dropCircle(1, -0.2F, 3.0F);
    press(1, 0);
    harness.runFor(0.2);
    ASSERT_EQ(held.note().state, State::Hitting);
    const std::size_t scoresBefore = floatingScores();

    // This destroys the circle, so held must not be read from here on. The checks use the lane's
    // list and the number of floating scores instead.
    controller->clearInPageCircle();
    harness.runFor(2.0 / 60);
    // The lane lets go of the circle while the finger is still down, so the lift that follows
    // finds nothing to score.
    EXPECT_TRUE(row.script(1)->hittedCircle.empty());
    lift(1, 0);
    harness.runFor(2.0 / 60);
    EXPECT_EQ(floatingScores(), scoresBefore) << "no points for a hold that was cleared away";
}

TEST_F(LaneButtonTest, AHitScoresTwoAtTheNotesMomentAndOneThreeHundredMillisecondsLater) {
    for (const auto& [lateSeconds, expected] : {std::pair{0.0, 2}, std::pair{0.3, 1}}) {
        SCOPED_TRACE(lateSeconds);
        MusicItem level;
        // The only note is due at 2000 ms, which is 2.0 on the song clock used below.
        level.beatList = {2000};
        level.endTime = 60000;
        load(1, false, level);
        CircleScript* released = nullptr;
        float laneX = 0;
        // The level gives only the time of the note, so this hook records which circle was
        // released and at which x. It is set after load, which makes the controller, and before
        // play starts, so the release cannot be missed.
        controller->circleReleased = [&](const CameraScript::Release& release) {
            released = release.circle;
            laneX = release.x;
        };
        controller->onPlayButtonClick();
        // With a step of 1/60 s the first round taps at about 1.983 s, so that the touch is
        // handled at 2.0 s.
        const double tapAt = 2.0 + lateSeconds - harness.backend().stepSeconds();  // the touch lands next frame
        // The 1e-9 absorbs rounding in the song time; without it a tiny shortfall could delay the
        // tap by a whole frame.
        ASSERT_TRUE(harness.runUntil([&] { return controller->audioSource->time() >= tapAt - 1e-9; }, 5));
        ASSERT_NE(released, nullptr);
        harness.tap(harness.engine().camera().worldToScreen({laneX, -3.0F}));
        EXPECT_EQ(released->note().state, State::Hited);
        EXPECT_EQ(released->note().score, expected);
        EXPECT_EQ(controller->missReportCount(), 0);
    }
}

TEST_F(LaneButtonTest, TutorialHintsStopTheSongUntilAnsweredOnce) {
    struct Case {
        float lineDuration;
        const char* hint;
        bool* answered;
    };
    // The pointers are taken once, before the reset in the loop, so resetTutorialState has to keep
    // the same state object and change only its values.
    const Case cases[] = {
        {0.0F, TutorialBackgroundScript::kFirstHint, &BottomButttonScript::tutorialState().isFirstTutorialPassed},
        {2.0F, TutorialBackgroundScript::kSecondHint, &BottomButttonScript::tutorialState().isSecondTutorialPassed}};
    for (const Case& kind : cases) {
        SCOPED_TRACE(kind.hint);
        BottomButttonScript::resetTutorialState();  // each kind of hint as on a first run
        load(1, true);
        starter.script->hide();
        CircleScript& circle = dropCircle(1, 0.0F, kind.lineDuration);
        ASSERT_TRUE(harness.runUntil([] { return BottomButttonScript::tutorialState().isShowingHint; }, 2));
        EXPECT_TRUE(controller->isHalted());
        EXPECT_TRUE(tutorial.root->activeSelf());
        EXPECT_EQ(tutorial.hintText->label->text, PlayerTexts::withPersianYeh(kind.hint));
        // The song stops in the first frame that finds the circle at or below the trigger height.
        // It may therefore lie a little lower, but by less than 0.2 units.
        const float stoppedAt = circle.node().worldPosition().y;
        EXPECT_LE(stoppedAt, BottomButttonScript::kHintTriggerY);
        EXPECT_GT(stoppedAt, BottomButttonScript::kHintTriggerY - 0.2F) << "stopped as soon as it came down";

        // The first tap comes about half a second into the hint and is ignored. Another half
        // second, plus the frames of that tap, takes the second one past the full second.
        harness.runFor(0.5);
        tapLane(1);
        EXPECT_TRUE(BottomButttonScript::tutorialState().isWatingForHintLimitTime);
        EXPECT_TRUE(controller->isHalted()) << "a tap in the hint's first second does not answer it";
        EXPECT_EQ(circle.note().state, State::NotHited);
        EXPECT_FALSE(*kind.answered);

        harness.runFor(0.5);
        EXPECT_FALSE(BottomButttonScript::tutorialState().isWatingForHintLimitTime);
        tapLane(1);
        EXPECT_FALSE(controller->isHalted());
        EXPECT_FALSE(tutorial.root->activeSelf());
        EXPECT_TRUE(*kind.answered);
        EXPECT_FALSE(BottomButttonScript::tutorialState().isShowingHint);
        // A plain note becomes Hited while one with a line can go on to be held, so the check only
        // asks that the circle is no longer untouched.
        EXPECT_NE(circle.note().state, State::NotHited) << "the answering tap hits the circle";
        EXPECT_EQ(circle.note().score, 1) << "low in the button row";
        EXPECT_EQ(controller->missReportCount(), 0);

        // A second circle of the same kind falls from the same height, and the song must now run
        // on past it.
        dropCircle(1, 0.0F, kind.lineDuration);
        harness.runFor(0.6);
        EXPECT_FALSE(BottomButttonScript::tutorialState().isShowingHint) << "each hint shows once";
        EXPECT_FALSE(controller->isHalted());
    }
}

}  // namespace
}  // namespace beatfall
