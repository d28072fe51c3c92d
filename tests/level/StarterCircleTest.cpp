/*
 * Tests the count-in circle by calling its script directly with clicks and beats, then stepping
 * the headless engine and reading node states, label and scale. load() has to come first, since it
 * builds the scene that fills `view`, which the small readers below look into. Times are engine
 * seconds, so a test runs a stretch and then checks what the animation should have reached by
 * then.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Node.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "game/PersianDigits.h"
#include "level/CameraScript.h"
#include "level/EventManager.h"
#include "level/SizeUtils.h"
#include "level/StarterCircleCanvasScript.h"
#include "level/StarterCircleView.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

// Handed to showAgain as the description and expected back on the label unchanged.
const std::string kFinalPrompt = "آفرین، همه جایزه های این مرحله رو گرفتی. حالا برای بهبود رکوردت ادامه میدی؟";

// The starter circle on a screen of its own, with a play controller whose main audio sets the pitch.
class StarterCircleTest : public ::testing::Test {
protected:
    // The step bounds how finely a test can time an animation, so a fixture that measures a peak
    // passes a smaller one.
    explicit StarterCircleTest(double stepSeconds = HeadlessBackend::kDefaultStep) : harness(1, stepSeconds) {}

    // SizeUtils is reached through static calls, so each test points it at its own harness's
    // camera before a screen is built.
    void SetUp() override {
        SizeUtils::useCamera(harness.engine().camera());
    }

    // May be called again within one test, as the pitch test does: the later registration of
    // "main" has to replace the earlier one, and `view` then refers to the new scene's nodes.
    void load(double pitch = 1.0) {
        harness.engine().screens().registerScreen(
            "main", ScreenDefinition{{}, [this, pitch](Scene& scene) {
                                         scene.world().addChild("EventManager").addComponent<EventManager>();
                                         auto& controller =
                                             scene.world().addChild("Main Camera").addComponent<CameraScript>();
                                         controller.audioSource = scene.engine().mixer().createSource();
                                         controller.audioSource->setPitch(pitch);
                                         view = buildStarterCircle(scene.canvas());
                                         // Bound inside the builder, so the script has its pace
                                         // before the first frame is stepped.
                                         view.script->pace = &controller;
                                     }});
        harness.loadScreen("main");
        harness.runFor(1.0 / 60);
    }

    // These readers look through `view` at the time of the call, so they are valid after load()
    // and show the state of the latest step.
    StarterCircleCanvasScript& starter() { return *view.script; }
    std::string number() const { return view.numberText->label->text; }
    float numberAlpha() const { return view.numberText->label->color.a; }
    float circleScale() const { return view.counterCircle->worldScale().x; }

    testing::ScreenHarness harness;
    StarterCircleView view;
};

TEST_F(StarterCircleTest, OpensWithThePlayButtonOnly) {
    load();
    EXPECT_TRUE(starter().isShowing());
    EXPECT_TRUE(view.playButton->activeSelf());
    EXPECT_FALSE(view.numberText->activeSelf());
    EXPECT_FALSE(view.endGameCircleImage->activeSelf());
    EXPECT_FALSE(view.description->activeSelf());

    // The click swaps the play button for the number; the end button and the description stay
    // hidden as they were.
    starter().playButtonClicked();
    EXPECT_FALSE(view.playButton->activeSelf());
    EXPECT_FALSE(view.endGameCircleImage->activeSelf());
    EXPECT_FALSE(view.description->activeSelf());
    EXPECT_TRUE(view.numberText->activeSelf());
}

TEST_F(StarterCircleTest, FourCountInBeatsShowThreeTwoOneAndThenHideTheCircle) {
    load();
    starter().playButtonClicked();
    const char* expected[] = {"3", "2", "1"};
    for (int index = 0; index < 3; ++index) {
        // The flag says whether this is the last beat and the index counts up from 0, so indexes
        // 0, 1 and 2 show 3, 2 and 1.
        starter().OnPrimarryStarterBeat(false, index);
        EXPECT_EQ(number(), PersianDigits::of(expected[index]));
        EXPECT_EQ(numberAlpha(), 1.0F);
        // Half a second outlasts a whole pulse at pitch 1, so the scale must be back at 1 before
        // the next beat.
        harness.runFor(0.5);
        EXPECT_TRUE(starter().isShowing());
        EXPECT_NEAR(circleScale(), 1.0F, 1e-5F) << "each pulse comes back to full size";
    }
    // The number vanishes at once while the circle takes 0.4 s to go: still showing at 0.35 s,
    // hidden at 0.45 s.
    starter().OnPrimarryStarterBeat(true, 3);
    EXPECT_EQ(numberAlpha(), 0.0F) << "the last beat shows no number";
    harness.runFor(0.35);
    EXPECT_TRUE(starter().isShowing()) << "it shrinks away for 0.4 s first";
    harness.runFor(0.1);
    EXPECT_FALSE(starter().isShowing());
}

TEST_F(StarterCircleTest, ASingleCountInBeatShrinksTheCircleAwayWithoutANumber) {
    load();
    starter().playButtonClicked();
    // Index 0 would show 3 on an ordinary beat, but the last-beat flag wins and no number appears.
    starter().OnPrimarryStarterBeat(true, 0);
    EXPECT_EQ(numberAlpha(), 0.0F);
    // Read 0.02 s before the 0.4 s shrink ends, when the circle must be nearly gone but is not yet
    // hidden.
    harness.runFor(0.38);
    EXPECT_LT(circleScale(), 0.2F);
    harness.runFor(0.05);
    EXPECT_FALSE(starter().isShowing());
}

TEST_F(StarterCircleTest, ShowAgainSetsTheButtonsAndTheText) {
    struct Case {
        bool hasPlayButton;
        bool haseEndGameButton;
        std::optional<std::string> des;
    };
    // The cases share one loaded screen, so each starts from what the one before left. The second
    // turns the button, the end circle and the description on, and the third proves that the last
    // two are turned off again.
    const Case cases[] = {{false, false, std::nullopt}, {true, true, kFinalPrompt}, {true, false, std::nullopt}};
    load();
    for (const Case& shown : cases) {
        SCOPED_TRACE(::testing::Message() << shown.hasPlayButton << shown.haseEndGameButton << shown.des.has_value());
        starter().hide();
        view.numberText->label->color.a = 0;  // as the last count-in beat leaves it
        starter().showAgain(shown.hasPlayButton, shown.haseEndGameButton, shown.des);
        EXPECT_TRUE(starter().isShowing());
        EXPECT_EQ(number(), PersianDigits::of(4));
        EXPECT_EQ(view.numberText->label->color, Color::white());
        // The number and the play button exclude each other: a circle waiting for a click shows no
        // count.
        EXPECT_EQ(view.numberText->activeSelf(), !shown.hasPlayButton);
        EXPECT_EQ(view.playButton->activeSelf(), shown.hasPlayButton);
        EXPECT_EQ(view.endGameCircleImage->activeSelf(), shown.haseEndGameButton);
        EXPECT_EQ(view.description->activeSelf(), shown.des.has_value());
        if (shown.des) {
            EXPECT_EQ(view.description->label->text, *shown.des);
        }
    }
}

TEST_F(StarterCircleTest, ShowAgainRightAfterTheLastBeatKeepsTheCircle) {
    load();
    starter().OnPrimarryStarterBeat(true, 3);
    // Halfway through the 0.4 s shrink, so both the scale animation and the hide are still pending
    // when the circle is shown again.
    harness.runFor(0.2);
    starter().showAgain(false, false);
    // Long enough for the old hide to have struck if showAgain had left it running.
    harness.runFor(1.0);
    EXPECT_TRUE(starter().isShowing()) << "the pending hide of the count-in is dropped";
    EXPECT_NEAR(circleScale(), 1.0F, 1e-5F);
}

// Fine steps, so that the peak's moment is read to the millisecond.
class StarterCirclePitchTest : public StarterCircleTest {
protected:
    StarterCirclePitchTest() : StarterCircleTest(0.001) {}
};

TEST_F(StarterCirclePitchTest, APulseInterruptedStartsFromWhereTheCircleStands) {
    load();
    starter().OnSecendryStarterBeat();
    // Stops the secondary pulse while the circle is larger than full size; the assertion below
    // makes sure of that, as otherwise the test would prove nothing.
    harness.runFor(0.1);
    const float midway = circleScale();
    ASSERT_GT(midway, 1.0F);
    starter().OnPrimarryStarterBeat(false, 0);
    EXPECT_NEAR(circleScale(), midway, 1e-5F) << "no jump back to full size";
    harness.runFor(StarterCircleCanvasScript::kPeakSeconds);
    // The ratio multiplies the scale the pulse started from, so the peak is higher than that of a
    // pulse from rest. With a midway scale of 1.05 it would be 1.05 times kPrimaryRatio.
    EXPECT_NEAR(circleScale(), midway * StarterCircleCanvasScript::kPrimaryRatio, 1e-3F);
}

TEST_F(StarterCirclePitchTest, PulsesFollowTheMainAudiosPitch) {
    // The time to the peak is divided by the pitch: 0.17 / 1.9 is about 0.0895 s.
    const std::pair<double, double> cases[] = {{1.0, 0.17}, {1.9, 0.0895}};  // pitch, seconds to the peak
    for (const auto& [pitch, peakSeconds] : cases) {
        SCOPED_TRACE(pitch);
        load(pitch);
        starter().OnPrimarryStarterBeat(false, 0);
        float highest = 0;
        double highestAt = 0;
        // The step comes before the reading, so `elapsed` starts at one step and names the moment
        // just reached.
        for (double elapsed = 0.001; elapsed < 0.5; elapsed += 0.001) {
            harness.backend().step();
            // Strictly greater, so that the first frame at the peak is kept if later ones equal
            // it.
            if (circleScale() > highest) {
                highest = circleScale();
                highestAt = elapsed;
            }
        }
        // The tolerance is one and a half steps of 0.001 s, since the true peak may fall between
        // two frames.
        EXPECT_NEAR(highestAt, peakSeconds, 0.0015);
        EXPECT_NEAR(highest, StarterCircleCanvasScript::kPrimaryRatio, 1e-3F);
        EXPECT_NEAR(circleScale(), 1.0F, 1e-5F);
    }
}

}  // namespace
}  // namespace beatfall
