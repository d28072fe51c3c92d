#include <gtest/gtest.h>

#include <cmath>

#include "CircleTestScreen.h"
#include "engine/Node.h"
#include "game/PersianDigits.h"
#include "level/CameraScript.h"
#include "level/CircleScript.h"
#include "level/ExploringCircleScript.h"
#include "level/ScoreCircleScript.h"

namespace beatfall {
namespace {

using testing::CircleTestScreen;
using State = CircleScript::State;

float referenceY(const CircleScript& circle) { return circle.node().worldPosition().y; }

// The trail's two ends in world space.
struct Trail {
    Vec2 lower;
    Vec2 upper;
};
Trail trailOf(const CircleScript& circle) {
    const Node& lr = *circle.lr;
    const Vec2 origin = lr.worldPosition();
    const Vec2 scale = lr.worldScale();
    return {origin + lr.line->from * scale, origin + lr.line->to * scale};
}

struct TrailCase {
    const char* name;
    float speed;
    double pitch;
    float lineDuration;
    float trailLength;
};

class HeldCircleGeometry : public ::testing::TestWithParam<TrailCase> {};

TEST_P(HeldCircleGeometry, TrailAndHitBoxRunFromTheDrawnCircleToTheEndOfTheHold) {
    const TrailCase& c = GetParam();
    CircleTestScreen screen;
    screen.camera().setFallSpeed(c.speed);
    screen.setPitch(c.pitch);
    CircleScript& circle = screen.release(1, c.lineDuration);

    EXPECT_NEAR(circle.lineLength(), c.trailLength, 1e-4);
    const Collider& box = *circle.colider->collider;
    EXPECT_FLOAT_EQ(box.size.x, 0.2F);
    EXPECT_NEAR(box.size.y, c.trailLength + 0.4F, 1e-4);
    EXPECT_NEAR(box.offset.y, (c.trailLength + 0.4F) / 2 - 0.4F - 0.864F, 1e-4);
    EXPECT_TRUE(circle.border->activeSelf());

    screen.step();
    ASSERT_TRUE(circle.lr->activeSelf());
    const Trail trail = trailOf(circle);
    const float drawnCentreY = referenceY(circle) - 0.864F;
    EXPECT_NEAR(trail.lower.y, drawnCentreY, 1e-4);
    EXPECT_NEAR(trail.upper.y - trail.lower.y, c.trailLength, 1e-3);
    EXPECT_NEAR(trail.upper.x, circle.node().worldPosition().x, 1e-4);
    // The box's bottom is the bottom of the drawn circle, its top the trail's end.
    const Rect bounds = *circle.node().colliderBounds();
    EXPECT_NEAR(bounds.bottom(), drawnCentreY - 0.4F, 1e-4);
    EXPECT_NEAR(bounds.top(), trail.upper.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldCircleGeometry,
                         ::testing::Values(TrailCase{"OneSecondAtStep1", 7.0F, 1.0, 1.0F, 7.0F},
                                           TrailCase{"HalfSecondAtStep1", 7.0F, 1.0, 0.5F, 3.5F},
                                           TrailCase{"OneSecondAtStep2", 11.2F, 1.3, 1.0F, 11.2F / 1.3F}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeldCircle, CollectsItsHitScoreEveryThreeTenthsOfASecondWhileHeld) {
    CircleTestScreen screen;  // frames of 1/64 s
    CircleScript& circle = screen.release(0, 4.0F);
    ASSERT_TRUE(screen.stepUntil([&] { return referenceY(circle) < -2.0F; }));
    const Vec2 hitAt = circle.node().worldPosition();

    circle.startHitting(2);
    EXPECT_EQ(circle.note().state, State::Hitting);
    EXPECT_EQ(circle.note().lineScore, 2);
    ASSERT_NE(circle.localExploringCircle, nullptr);
    EXPECT_EQ(circle.note().holdPoint, hitAt);
    EXPECT_TRUE(circle.localExploringCircle->isEmitting());
    EXPECT_TRUE(screen.scoreCircles().empty()) << "a held note shows its points when the hold ends";

    // More than 0.3 s have passed since the release: the first tick comes on the first frame after the hit.
    screen.step();
    EXPECT_EQ(circle.note().lineScore, 4);
    screen.step(19);  // 0.296875 s: not yet more than 0.3 s
    EXPECT_EQ(circle.note().lineScore, 4);
    screen.step();  // 0.3125 s
    EXPECT_EQ(circle.note().lineScore, 6);

    // The trail now starts at the hold point, not at the falling circle.
    EXPECT_NEAR(trailOf(circle).lower.y, hitAt.y - 0.864F, 1e-4);

    circle.endHitting();
    EXPECT_EQ(circle.note().state, State::FinishHitting);
    EXPECT_EQ(circle.note().lineScore, 0);
    EXPECT_FALSE(circle.lr->activeSelf());
    EXPECT_EQ(circle.localExploringCircle, nullptr);
    ASSERT_EQ(screen.scoreCircles().size(), 1U);
    const ScoreCircleScript& shown = *screen.scoreCircles().front();
    EXPECT_EQ(shown.addedScoreText->label->text, PersianDigits::of(6));
    EXPECT_EQ(shown.node().worldPosition(), hitAt) << "the points show where the hold was";
    EXPECT_EQ(screen.total().scoreNum(), 6);
}

TEST(HeldCircle, TheHoldPointClosesAndGoesAfterThreeTenthsOfASecond) {
    CircleTestScreen screen;
    CircleScript& circle = screen.release(0, 2.0F);
    ASSERT_TRUE(screen.stepUntil([&] { return referenceY(circle) < 0; }));
    circle.startHitting(1);
    ExploringCircleScript* holdPoint = circle.localExploringCircle;
    ASSERT_NE(holdPoint, nullptr);

    circle.endHitting();
    EXPECT_FALSE(holdPoint->isEmitting());
    EXPECT_EQ(holdPoint->anim->currentClip(), "Close");
    EXPECT_EQ(holdPoint->circleSpriteRendrer->sprite->color.a, 0.0F);
    screen.step(19);  // 0.297 s
    EXPECT_EQ(screen.copiesNamed("ExploringCircle").size(), 1U);
    screen.step();
    EXPECT_TRUE(screen.copiesNamed("ExploringCircle").empty());
}

TEST(HeldCircle, AHoldThatRunsOutEndsByItselfWithItsPointsShown) {
    CircleTestScreen screen;
    CircleScript& circle = screen.release(2, 0.5F);  // a 3.5-unit trail
    ASSERT_TRUE(screen.stepUntil([&] { return referenceY(circle) < -1.0F; }));
    const float holdY = referenceY(circle);
    circle.startHitting(1);

    ASSERT_TRUE(screen.stepUntil([&] { return circle.note().state == State::FinishHitting; }));
    // It ends on the first frame in which the trail's upper end has passed below the hold point.
    EXPECT_LT(referenceY(circle) + 3.5F, holdY);
    EXPECT_GE(referenceY(circle) + 3.5F + 7.0F / 64.0F, holdY);
    EXPECT_FALSE(circle.lr->activeSelf());
    ASSERT_EQ(screen.scoreCircles().size(), 1U);
    // 1 for the hit and a tick 1/64 s and 21/64 s after it; the 3.5-unit trail is used up after 32 frames.
    EXPECT_EQ(screen.scoreCircles().front()->addedScoreText->label->text, PersianDigits::of(3));
    EXPECT_EQ(screen.total().scoreNum(), 3);

    ASSERT_TRUE(screen.stepUntil([&] { return !circle.note().isStarted; }));
    EXPECT_EQ(screen.camera().missReportCount(), 0);
    EXPECT_EQ(screen.total().scoreNum(), 3) << "no second score when the circle leaves";
}

TEST(HeldCircle, AHitBelowTheBottomEdgeHoldsAtTheEdge) {
    CircleTestScreen screen;
    CircleScript& circle = screen.release(1, 3.0F);
    ASSERT_TRUE(screen.stepUntil([&] { return referenceY(circle) < -5.3F; }));
    circle.startHitting(1);
    EXPECT_EQ(circle.note().holdPoint, (Vec2{circle.node().worldPosition().x, -5.0F}));
    EXPECT_EQ(circle.localExploringCircle->node().worldPosition(), circle.note().holdPoint);
}

TEST(HeldCircle, ASlowedSongsLongTrailIsPlayedOutBeforeItsCircleIsRecycled) {
    // A slowed song stretches the trail: at pitch 0.5 a one-second hold is 14 units long, twice what the falling
    // speed alone gives. The circle is recycled by its trail's real top, so the hold runs to its end and pays.
    CircleTestScreen screen;
    screen.setPitch(0.5);
    CircleScript& circle = screen.release(3, 1.0F);
    ASSERT_TRUE(screen.stepUntil([&] { return referenceY(circle) < -5.2F; }));
    circle.startHitting(2);
    ASSERT_TRUE(screen.stepUntil([&] { return circle.note().state == State::FinishHitting; }));
    EXPECT_TRUE(circle.note().isStarted) << "not recycled while its trail was still above the buttons";
    ASSERT_TRUE(screen.stepUntil([&] { return !circle.note().isStarted; }));

    EXPECT_FALSE(screen.scoreCircles().empty()) << "the hold's points were shown";
    EXPECT_GT(screen.total().scoreNum(), 2) << "ticks were collected and counted";
    EXPECT_EQ(circle.localExploringCircle, nullptr);
    screen.step();
    EXPECT_TRUE(screen.copiesNamed("ExploringCircle").empty()) << "the hold point goes at once";
    EXPECT_EQ(circle.note().state, State::NotHited);
    EXPECT_EQ(screen.camera().missReportCount(), 0);
}

}  // namespace
}  // namespace beatfall
