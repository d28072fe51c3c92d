/*
 * Hits note circles on a small play field and checks what follows: the points paid, the score
 * label that floats away, the progress label riding on a circle, and the effect of a second hit. A
 * test releases a circle, steps frames until its reference point is low enough, calls startHitting
 * and then compares the circle's note, the labels found in the scene and the running total. Time
 * passes only when a test steps the screen, so frame counts are exact times at 1/64 s a frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "CircleTestScreen.h"
#include "engine/Node.h"
#include "game/PersianDigits.h"
#include "level/CameraScript.h"
#include "level/CircleScript.h"
#include "level/ProgressCircleScript.h"
#include "level/ScoreCircleScript.h"
#include "play/rules/PlaySession.h"

namespace beatfall {
namespace {

using testing::CircleTestScreen;
using State = CircleScript::State;

float referenceY(const CircleScript& circle) { return circle.node().worldPosition().y; }

// Releases a tap circle and lets it fall into the lane buttons.
CircleScript& fallingTapCircle(CircleTestScreen& screen, std::int32_t percent = 0) {
    CircleScript& circle = screen.release(0);
    // Set before the first frame, in which a circle with a percent gets its progress label.
    circle.note().percent = percent;
    // ADD_FAILURE is used because a fatal ASSERT cannot stand in a function that returns a value;
    // the test goes on with the circle where it is.
    if (!screen.stepUntil([&] { return referenceY(circle) < -2.5F; })) {
        ADD_FAILURE() << "the circle did not reach the buttons";
    }
    return circle;
}

// One hit and the points it must show. mScore is the value handed to startHitting; shown is in
// plain digits, so it serves as label text and as a number.
struct PointsCase {
    const char* name;
    std::int32_t difficulty;
    std::int32_t step;
    std::int32_t mScore;
    std::int32_t percent;
    const char* shown;
};

class TapCirclePoints : public ::testing::TestWithParam<PointsCase> {};

TEST_P(TapCirclePoints, ShowsAndCountsThePointsOfTheHit) {
    const PointsCase& c = GetParam();
    CircleTestScreen screen(c.difficulty);
    // The step is set before the hit because the expected points grow with it: EasyStep5 shows 5
    // for a hit of 1.
    screen.camera().session().startStep(c.step);
    CircleScript& circle = fallingTapCircle(screen, c.percent);
    const Vec2 hitAt = circle.node().worldPosition();

    circle.startHitting(c.mScore);

    EXPECT_EQ(circle.note().state, State::Hited);
    ASSERT_EQ(screen.scoreCircles().size(), 1U);
    const ScoreCircleScript& shown = *screen.scoreCircles().front();
    EXPECT_EQ(shown.addedScoreText->label->text, PersianDigits::of(c.shown));
    // Counted on the plain digits, which take one byte each; Persian digits in UTF-8 do not.
    const bool oneDigit = std::string(c.shown).size() == 1;
    EXPECT_EQ(shown.plusText->activeSelf(), oneDigit);
    EXPECT_EQ(shown.plusTextForTen->activeSelf(), !oneDigit);
    EXPECT_EQ(shown.node().worldPosition(), hitAt);
    EXPECT_EQ(screen.total().scoreNum(), std::stoi(c.shown));
}

// The rows agree with mScore, plus step − 1, plus 2 above easy, plus an extra for a progress mark:
// HardStep3 is 2 + 2 + 2 = 6, and HardStep2ProgressMark20 is 2 + 1 + 2 = 5 with 24 on top. The
// mark of 40 adds 12, so the lower mark is worth more.
INSTANTIATE_TEST_SUITE_P(Hits, TapCirclePoints,
                         ::testing::Values(PointsCase{"EasyStep1", 1, 1, 2, 0, "2"},
                                           PointsCase{"HardStep3", 3, 3, 2, 0, "6"},
                                           PointsCase{"MediumStep1Low", 2, 1, 1, 0, "3"},
                                           PointsCase{"EasyStep5", 1, 5, 1, 0, "5"},
                                           PointsCase{"EasyProgressMark40", 1, 1, 1, 40, "13"},
                                           PointsCase{"HardStep2ProgressMark20", 3, 2, 2, 20, "29"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The session pays the hits: a screen without the floating label scores the same points, for a tap as for a hold.
TEST(ScoreCircle, HitsScoreWhenNoLabelIsBound) {
    struct Case {
        const char* name;
        float lineDuration;
        std::int32_t paid;
    };
    // Points of the hit (and of the hold's one tick), then medium's bonus.
    for (const Case& c : {Case{"tap", 0.0F, 2 + 2}, Case{"hold", 2.0F, (2 + 2) + 2}}) {
        SCOPED_TRACE(c.name);
        CircleTestScreen screen(2);  // medium: two more points a hit
        CircleScript& circle = screen.release(0, c.lineDuration);
        circle.ScoreCircle = nullptr;
        ASSERT_TRUE(screen.stepUntil([&] { return referenceY(circle) < -2.5F; }));
        circle.startHitting(2);
        // The tap is paid by startHitting alone. The hold gets one frame of holding for its tick
        // and then endHitting before the totals are compared: 2 for the hit, 2 for the tick and 2
        // for medium make 6.
        if (c.lineDuration > 0) {
            screen.step();  // the hold's first tick
            circle.endHitting();
        }
        EXPECT_TRUE(screen.scoreCircles().empty());
        EXPECT_EQ(screen.camera().session().scoreNum(), c.paid);
        EXPECT_EQ(screen.total().scoreNum(), c.paid);
    }
}

TEST(ScoreCircle, FloatsAwayAndIsRemovedAfterOnePointThreeSeconds) {
    CircleTestScreen screen;  // frames of 1/64 s
    CircleScript& circle = fallingTapCircle(screen);
    circle.startHitting(1);
    ASSERT_EQ(screen.scoreCircles().size(), 1U);
    EXPECT_EQ(screen.scoreCircles().front()->node().children().front()->animator->currentClip(), "float");

    // 1.3 s lies between frame 83 and frame 84, so the two checks pin the removal to a single
    // frame.
    screen.step(83);  // 1.297 s
    EXPECT_EQ(screen.scoreCircles().size(), 1U);
    screen.step();  // 1.3125 s
    EXPECT_TRUE(screen.scoreCircles().empty());
    EXPECT_EQ(screen.total().scoreNum(), 1) << "the points stay counted";
}

TEST(ProgressLabel, RidesOnItsCircleAndFadesAwayWhenTheCircleIsHit) {
    CircleTestScreen screen;
    CircleScript& circle = screen.release(1);
    circle.note().percent = 40;
    screen.step();
    ASSERT_EQ(screen.copiesNamed("ProgressCircle").size(), 1U);
    // Kept in a local because the hit clears the circle's own pointer while the label lives on to
    // fade out.
    ProgressCircleScript* label = circle.localProgressCircleScript;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text->label->text, PersianDigits::of(40));
    screen.step(20);
    EXPECT_EQ(label->node().worldPosition(), circle.node().worldPosition());

    circle.startHitting(1);
    EXPECT_EQ(circle.note().percent, 0);
    EXPECT_EQ(circle.localProgressCircleScript, nullptr);
    EXPECT_EQ(label->animator->currentClip(), "fadeOut");
    EXPECT_EQ(screen.scoreCircles().front()->addedScoreText->label->text, PersianDigits::of(13));

    // 64 frames are exactly 1 s: the label is still there after 63 and gone after one more.
    screen.step(63);  // 0.984 s
    EXPECT_EQ(screen.copiesNamed("ProgressCircle").size(), 1U);
    screen.step();
    EXPECT_TRUE(screen.copiesNamed("ProgressCircle").empty());
}

TEST(ProgressLabel, GoesWithAnUnhitCircleWhenItIsRecycled) {
    CircleTestScreen screen;
    CircleScript& circle = screen.release(1);
    circle.note().percent = 80;
    screen.step();
    ASSERT_EQ(screen.copiesNamed("ProgressCircle").size(), 1U);
    // An unhit circle falls on until it is recycled, which clears isStarted; the label's removal
    // is checked one frame later.
    ASSERT_TRUE(screen.stepUntil([&] { return !circle.note().isStarted; }));
    EXPECT_EQ(circle.localProgressCircleScript, nullptr);
    screen.step();
    EXPECT_TRUE(screen.copiesNamed("ProgressCircle").empty());
}

TEST(RepeatedHit, ASecondHitOnATapCircleChangesNothingButIsRecorded) {
    CircleTestScreen screen(3);
    screen.camera().isTesting = true;
    CircleScript& circle = fallingTapCircle(screen);
    // A value easy to recognise in selectedCircles, where both hits leave the circle's time while
    // isTesting is on.
    circle.time = 4321;

    // The first hit sets score 2 and pays 2 + 2 on hard; the second, of 1, alters neither.
    circle.startHitting(2);
    circle.startHitting(1);

    EXPECT_EQ(circle.note().state, State::Hited);
    EXPECT_EQ(circle.note().score, 2);
    EXPECT_EQ(screen.scoreCircles().size(), 1U);
    EXPECT_EQ(screen.total().scoreNum(), 4);
    EXPECT_EQ(screen.camera().selectedCircles, (std::vector<std::int32_t>{4321, 4321}));
}

TEST(RepeatedHit, ASecondHitOnAHeldCircleAddsNoPointsAndNoSecondHoldPoint) {
    CircleTestScreen screen;
    CircleScript& circle = screen.release(2, 2.0F);
    ASSERT_TRUE(screen.stepUntil([&] { return referenceY(circle) < 0; }));
    circle.startHitting(2);
    // Remembered so that the check below can tell the same hold point from a replacement; the
    // count of copies alone would not show a swap.
    ExploringCircleScript* holdPoint = circle.localExploringCircle;

    circle.startHitting(2);

    EXPECT_EQ(circle.note().state, State::Hitting);
    EXPECT_EQ(circle.note().lineScore, 2);
    EXPECT_EQ(circle.localExploringCircle, holdPoint);
    EXPECT_EQ(screen.copiesNamed("ExploringCircle").size(), 1U);
    EXPECT_TRUE(screen.camera().selectedCircles.empty()) << "nothing is recorded outside recording mode";
}

}  // namespace
}  // namespace beatfall
