/*
 * Checks the error counter of the play screen: the errors made, the allowance they are held
 * against and the highlight played when the allowance changes. The fixture builds the counter with
 * its labels and animator, and its helpers stand in for the play controller, first starting a step
 * and then counting errors. Errors and allowance both accumulate over the steps until a reset.
 * Amounts come from the configuration, which some tests replace midway.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "game/ConfigData.h"
#include "game/PersianDigits.h"
#include "play/NegetiveCountScript.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

using Level = NegetiveCountScript::Level;

// A counter on a play screen, with its two labels and its highlight, on the real preference store.
class NegetiveCountScriptTest : public ::testing::Test {
protected:
    NegetiveCountScriptTest() {
        harness.engine().screens().registerScreen(
            "main",
            ScreenDefinition{
                {}, [this](Scene& scene) {
                    Node& view = scene.canvas().addChild("errorCount");
                    view.animator.emplace();
                    // The clip's name is what highlighted() looks for, so the two must stay the
                    // same.
                    view.animator->addClip(AnimationClip{"start", {{AnimatedProperty::Scale, {{0, 1}, {0.5F, 1.2F}}}}});
                    Node& count = view.addChild("errorCountText");
                    count.label.emplace();
                    Node& limit = view.addChild("errorMaxCountText");
                    limit.label.emplace();
                    counter = &view.addComponent<NegetiveCountScript>();
                    // The counter holds plain pointers into the nodes, so the animator and labels
                    // are created first and must not be emplaced again afterwards.
                    counter->animator = &*view.animator;
                    counter->errorCountText = &count;
                    counter->errorMaxCountText = &limit;
                }});
        harness.loadScreen("main");
    }

    // The two labels read as one text, such as "0/3"; the slash is part of what the labels hold.
    std::string shown() const { return counter->errorCountText->label->text + counter->errorMaxCountText->label->text; }
    // Whether the highlight was fired since the last look.
    bool highlighted() {
        Animator& animator = *counter->animator;
        bool fired = animator.isPlaying() && animator.currentClip() == "start";
        // Stopping the clip makes each look consume the highlight. Without it, one still running
        // from an earlier change would be taken for a new one.
        animator.stop();
        return fired;
    }
    // The play controller's step start.
    void startStep(int step) {
        if (step == 1) {
            counter->increaseNegetiveLimit(Level::One, false);
        } else {
            // Steps after the fourth use level Four again, so step 5 raises the allowance from 7
            // to 8 just as step 4 raised it from 6 to 7.
            counter->increaseNegetiveLimit(step == 2 ? Level::Tow : step == 3 ? Level::Three : Level::Four, true);
        }
    }
    // The play controller's error: true when the play fails.
    bool countError() {
        // The error is counted before the check. Asked the other way round, the fourth error would
        // compare 3 with 3 and pass.
        counter->increase();
        return counter->isOneErrorOverLimit();
    }

    testing::ScreenHarness harness;
    NegetiveCountScript* counter = nullptr;
};

TEST_F(NegetiveCountScriptTest, TheAllowanceGrowsAtEveryStepStart) {
    harness.runFor(1.0 / 60);
    EXPECT_EQ(shown(), PersianDigits::of("0/0")) << "labels filled when the view is made";
    // The amounts are 3, 2, 1, 1 and 1, which add up to the allowances below. Only the first step
    // starts without the highlight.
    const std::vector<std::pair<std::string, bool>> expected{{PersianDigits::of("0/3"), false},
                                                             {PersianDigits::of("0/5"), true},
                                                             {PersianDigits::of("0/6"), true},
                                                             {PersianDigits::of("0/7"), true},
                                                             {PersianDigits::of("0/8"), true}};
    for (int step = 1; step <= 5; ++step) {
        startStep(step);
        EXPECT_EQ(shown(), expected[static_cast<std::size_t>(step - 1)].first) << "step " << step;
        EXPECT_EQ(highlighted(), expected[static_cast<std::size_t>(step - 1)].second) << "step " << step;
    }
}

TEST_F(NegetiveCountScriptTest, TheFourthErrorOfStepOneFails) {
    startStep(1);
    EXPECT_FALSE(countError());
    EXPECT_FALSE(countError());
    EXPECT_FALSE(countError());
    EXPECT_FALSE(highlighted()) << "an error is counted without animation";
    // Reaching the allowance is still fine; the play fails when the count passes it, here 4 over
    // 3.
    EXPECT_TRUE(countError());
    EXPECT_EQ(shown(), PersianDigits::of("4/3"));
}

TEST_F(NegetiveCountScriptTest, ErrorsAccumulateOverStepsWhileTheAllowanceGrows) {
    startStep(1);
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(countError());
    // The three errors are kept and the allowance becomes 3 + 2 = 5, so the fourth and fifth
    // errors pass and the sixth fails.
    startStep(2);
    EXPECT_FALSE(countError()) << "4 errors of 5 allowed";
    EXPECT_FALSE(countError());
    EXPECT_TRUE(countError()) << "the sixth error overall";
}

TEST_F(NegetiveCountScriptTest, AResumeRestartsFromStepOnesAllowanceWhateverTheStep) {
    for (int step = 1; step <= 3; ++step) startStep(step);
    // Three steps allow 3 + 2 + 1 = 6, so seven errors are needed to pass the limit.
    for (int i = 0; i < 7; ++i) countError();
    ASSERT_TRUE(counter->isOneErrorOverLimit());
    // Discards the highlight left by the step starts, so the one seen next can only come from the
    // reset.
    highlighted();

    counter->resetNegetiveCount();
    EXPECT_EQ(shown(), PersianDigits::of("0/3"));
    EXPECT_TRUE(highlighted());
    // Step 4 adds its 1 to the reset allowance of 3, not to the 6 reached before, which gives 4.
    startStep(4);
    EXPECT_EQ(shown(), PersianDigits::of("0/4"));
}

TEST_F(NegetiveCountScriptTest, AmountsComeFromTheConfigurationInForceAtEachChange) {
    startStep(1);
    // Saved after step 1 has already added its 3, so only later changes use the new amounts: 3 + 0
    // = 3, then 3 + 4 = 7.
    ASSERT_TRUE(ConfigData::saveConfig(R"({"heart60Price":1200,"errorLevel2Count":0,"errorLevel3Count":4})"));
    startStep(2);
    EXPECT_EQ(shown(), PersianDigits::of("0/3")) << "errorLevel2Count 0 leaves the allowance";
    EXPECT_TRUE(highlighted()) << "but still plays the highlight";
    startStep(3);
    EXPECT_EQ(shown(), PersianDigits::of("0/7"));
}

TEST_F(NegetiveCountScriptTest, TheErrorBoosterAddsAndTakesBackItsAmount) {
    startStep(1);
    // The booster is worth 3 errors: 3 + 3 = 6, and taking it back returns to 3. Both directions
    // play the highlight.
    counter->increaseNegetiveLimit(Level::Booster, true);
    EXPECT_EQ(shown(), PersianDigits::of("0/6"));
    EXPECT_TRUE(highlighted());
    counter->decreaseNegetiveLimit(Level::Booster, true);
    EXPECT_EQ(shown(), PersianDigits::of("0/3"));
    EXPECT_TRUE(highlighted());

    // The cast makes a value that matches none of the levels used in these tests.
    counter->increaseNegetiveLimit(static_cast<Level>(9), true);
    EXPECT_EQ(shown(), PersianDigits::of("0/3")) << "an unknown level adds nothing";
    EXPECT_TRUE(highlighted()) << "yet the highlight plays as asked";
}

TEST_F(NegetiveCountScriptTest, HugeConfiguredAmountsDoNotWrapTheAllowance) {
    ASSERT_TRUE(ConfigData::saveConfig(R"({"heart60Price":1200,"errorLevel4Count":2147483647})"));
    startStep(1);
    // 3 + 2147483647 does not fit in 32 bits, so the allowance must stop at the largest value, and
    // step 5 adds the same amount again on top of it. Wrapped to a negative number, it would fail
    // the play at the first error.
    startStep(4);
    startStep(5);
    EXPECT_EQ(counter->numOfNegetivesLimited(), 2147483647);
    EXPECT_FALSE(countError());
}

}  // namespace
}  // namespace beatfall
