/*
 * Checks that score, hold-point and progress-label copies which have finished are handed out again
 * and cannot be told from new ones. Each test plays a pair of circles until the copies are gone
 * from the screen, releases a second pair and compares the copies that pair shows. The comparison
 * goes through text: a copy's node tree is written out with its sprites, labels, hit boxes, clips
 * and sparks, and the two strings must match. Both circles of a pair have to stay in step, because
 * clip times are part of that text.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "CircleTestScreen.h"
#include "engine/Node.h"
#include "level/CircleScript.h"
#include "level/ExploringCircleScript.h"
#include "level/ProgressCircleScript.h"
#include "level/ScoreCircleScript.h"

namespace beatfall {
namespace {

using testing::CircleTestScreen;

// Everything a player sees of a copy and every animation it plays, below its root's position (which the circle
// that asked for the copy sets).
void describe(const Node& node, std::ostringstream& out, bool isRoot) {
    out << node.name() << (node.activeSelf() ? " on" : " off");
    if (!isRoot) out << " at " << node.position.x << ',' << node.position.y;
    out << " scale " << node.scale.x << ',' << node.scale.y << " alpha " << node.alpha << " order " << node.order;
    // A missing part writes nothing, so a copy that lost or gained a part also differs in the
    // text.
    if (node.sprite) {
        const Sprite& sprite = *node.sprite;
        out << " sprite " << static_cast<int>(sprite.shape) << ' ' << sprite.image << ' ' << sprite.size.x << ','
            << sprite.size.y << " rgba " << sprite.color.r << ',' << sprite.color.g << ',' << sprite.color.b << ','
            << sprite.color.a;
    }
    if (node.label) out << " label '" << node.label->text << "' alpha " << node.label->color.a;
    if (node.collider) out << " box " << node.collider->tag << ' ' << node.collider->size.y;
    if (node.animator) {
        const Animator& animator = *node.animator;
        // Clip name, time and current values are all written, so a reused copy that carries on an
        // old clip instead of starting afresh is told apart.
        out << " clip " << animator.currentClip() << (animator.isPlaying() ? " playing " : " still ")
            << animator.clipTime() << " scale " << animator.values().scaleX << " alpha " << animator.values().alpha
            << " y " << animator.values().offsetY;
    }
    if (node.particles) {
        out << " sparks";
        for (const auto& particle : node.particles->particles()) out << ' ' << particle.velocity.x;
    }
    out << '\n';
    // Children pass false, so their local positions are compared although the root's is not.
    for (const auto& child : node.children()) describe(*child, out, false);
}

std::string lookOf(const Node& copy) {
    std::ostringstream out;
    describe(copy, out, true);
    return out.str();
}

// Two circles falling together in lane 0, reaching the buttons in the same frame.
struct CirclePair {
    CircleScript* first;
    CircleScript* second;
};

CirclePair fallingPair(CircleTestScreen& screen, float lineDuration, std::int32_t percent = 0) {
    CircleScript& first = screen.release(0, lineDuration);
    CircleScript& second = screen.release(0, lineDuration);
    // Set before the first frame, because the progress label appears while the circle is being
    // stepped.
    first.note().percent = percent;
    second.note().percent = percent;
    // Both circles were released together, so watching the first is enough. EXPECT is used because
    // ASSERT only works in a function that returns void.
    EXPECT_TRUE(screen.stepUntil([&] { return first.node().worldPosition().y < -2.5F; }));
    return {&first, &second};
}

TEST(CircleCopyPool, AFloatingScoreIsReusedAndLooksExactlyLikeANewOne) {
    CircleTestScreen screen;
    CirclePair earlier = fallingPair(screen, 0);
    earlier.first->startHitting(2);
    ASSERT_EQ(screen.scoreCircles().size(), 1U);
    // Only one circle of the pair is hit, so a single copy is parked and the next round's second
    // hit needs a new one.
    Node* finished = &screen.scoreCircles().front()->node();
    screen.step(90);  // its 1.3 s are over
    ASSERT_TRUE(screen.scoreCircles().empty());

    CirclePair later = fallingPair(screen, 0);
    later.first->startHitting(2);   // takes the parked copy
    later.second->startHitting(2);  // builds a new one
    ASSERT_EQ(screen.scoreCircles().size(), 2U);
    const Node& reused = screen.scoreCircles()[0]->node();
    const Node& fresh = screen.scoreCircles()[1]->node();
    EXPECT_EQ(&reused, finished);
    EXPECT_NE(&fresh, finished);
    EXPECT_EQ(lookOf(reused), lookOf(fresh));
    // Three hits of 2: the one from the first round stays in the total.
    EXPECT_EQ(screen.total().scoreNum(), 2 * 3);
    // 40 frames are 0.625 s, still within the 1.3 s, so both copies are compared in the middle of
    // their clip.
    screen.step(40);
    EXPECT_EQ(lookOf(reused), lookOf(fresh)) << "and plays on the same";
}

TEST(CircleCopyPool, AHoldPointIsReusedAndLooksExactlyLikeANewOne) {
    CircleTestScreen screen;
    CirclePair earlier = fallingPair(screen, 2.0F);
    earlier.first->startHitting(1);
    ExploringCircleScript* finished = earlier.first->localExploringCircle;
    ASSERT_NE(finished, nullptr);
    // Lets the copy gather particles, which must not show up when it is taken again.
    screen.step(20);  // sparks fly
    earlier.first->endHitting();
    screen.step(30);  // it closes in 0.3 s
    ASSERT_TRUE(screen.copiesNamed("ExploringCircle").empty());

    CirclePair later = fallingPair(screen, 2.0F);
    later.first->startHitting(1);
    later.second->startHitting(1);
    // Identity comes first: without it the comparison below could be between two new copies.
    ASSERT_EQ(later.first->localExploringCircle, finished);
    ASSERT_NE(later.second->localExploringCircle, nullptr);
    const Node& fresh = later.second->localExploringCircle->node();
    EXPECT_EQ(lookOf(finished->node()), lookOf(fresh));
    screen.step(20);
    EXPECT_EQ(lookOf(finished->node()), lookOf(fresh)) << "its sparks fly the same way";
    EXPECT_EQ(screen.copiesNamed("ExploringCircle").size(), 2U);
}

TEST(CircleCopyPool, AProgressLabelIsReusedAndLooksExactlyLikeANewOne) {
    CircleTestScreen screen;
    CirclePair earlier = fallingPair(screen, 0, 40);
    ProgressCircleScript* finished = earlier.first->localProgressCircleScript;
    ASSERT_NE(finished, nullptr);
    earlier.first->startHitting(1);  // it fades away in 1 s
    earlier.second->DestroyMe();     // its label goes at once
    // 70 frames are 1.094 s, just past the end of the fade.
    screen.step(70);
    ASSERT_TRUE(screen.copiesNamed("ProgressCircle").empty());

    CirclePair later = fallingPair(screen, 0, 40);
    ASSERT_NE(later.second->localProgressCircleScript, nullptr);
    EXPECT_EQ(screen.copiesNamed("ProgressCircle").size(), 2U);
    const ProgressCircleScript* reusedFirst = later.first->localProgressCircleScript;
    // Both earlier labels are gone by now, so which of the two circles gets this one is left open.
    EXPECT_TRUE(reusedFirst == finished || later.second->localProgressCircleScript == finished);
    EXPECT_EQ(lookOf(later.first->localProgressCircleScript->node()),
              lookOf(later.second->localProgressCircleScript->node()));
    // A label keeps a pointer to its circle, which has to be the one that shows it now.
    EXPECT_EQ(later.first->localProgressCircleScript->holder, later.first);
}

}  // namespace
}  // namespace beatfall
