/*
 * Follows note circles through their life: they fall, take their lane's colour, are missed or hit,
 * go back to the pool, pulse with the music, are destroyed or wear a skin. A test releases circles
 * on the play field, steps frames and reads the node, the note and the controller. A circle is
 * finished once note().isStarted is false, and a later release can hand out the same object, so
 * the earlier life must leave no trace on it. Pulses reach the circles through the event bus, and
 * a skin shows as soon as a circle is released.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "CircleTestScreen.h"
#include "economy/rules/VisualItems.h"
#include "engine/Node.h"
#include "level/ActiveCircleSkin.h"
#include "level/CameraScript.h"
#include "level/ChangeSizeEventData.h"
#include "level/CircleScript.h"
#include "level/ColorUtils.h"
#include "level/EventManager.h"
#include "level/ExploringCircleScript.h"
#include "support/LogCapture.h"

namespace beatfall {
namespace {

using testing::CircleTestScreen;
using State = CircleScript::State;

constexpr float kViewBottom = -5.0F;  // H = 10

// Returns a copy of the present bounds, so it has to be called again after a step. The circle must
// have a collider, since the result is dereferenced.
Rect hitBox(const CircleScript& circle) { return *circle.node().colliderBounds(); }
float referenceY(const CircleScript& circle) { return circle.node().worldPosition().y; }

// Distances follow from game time: 64 frames of 1/64 s at speed 7 are 7 units, and after the pause
// 32 frames at 14 are 0.5 s × 14 = 7 again. The new speed takes hold on a circle that is already
// falling.
TEST(CircleFall, FallsAtTheControllerSpeedAndFreezesWhileThePlayIsPaused) {
    CircleTestScreen screen;
    CircleScript& circle = screen.release(1);
    const float startY = referenceY(circle);

    screen.step(64);  // one second of game time
    EXPECT_NEAR(referenceY(circle), startY - 7.0F, 1e-3);

    screen.camera().pause();
    const float pausedAt = referenceY(circle);
    screen.step(30);
    EXPECT_FLOAT_EQ(referenceY(circle), pausedAt);

    screen.camera().resumePlay();
    screen.camera().setFallSpeed(14);
    screen.step(32);
    EXPECT_NEAR(referenceY(circle), pausedAt - 7.0F, 1e-3);
}

TEST(CircleColour, TakesItsLaneColourOnItsFirstFrame) {
    CircleTestScreen screen(1);
    for (int laneIndex = 0; laneIndex < 4; ++laneIndex) {
        SCOPED_TRACE(laneIndex);
        CircleScript& circle = screen.release(laneIndex);
        // The start leaves the colour to the circle's first frame, so the flag is still false
        // here.
        EXPECT_FALSE(circle.isSynchedColor);
        screen.step();
        EXPECT_TRUE(circle.isSynchedColor);
        // Lane index i from the left is lane 4 − i from the right on easy.
        EXPECT_EQ(circle.spriteRenderer->sprite->color, ColorUtils::getLaneColor(4 - laneIndex));
        EXPECT_TRUE(circle.overlayCircle->activeSelf());
    }
}

TEST(CircleMiss, IsReportedOnceAndOnlyAfterTheCircleHasPassedThroughTheView) {
    // Frames so short that the released circle's hit box stays above the top edge for several of them.
    CircleTestScreen screen(1, 1.0 / 2000.0);
    CircleScript& circle = screen.release(0);
    // Three frames of 1/2000 s at 7 units a second move the circle about 0.01, so its box has not
    // come into view and no miss may be counted.
    screen.step(3);
    ASSERT_GT(hitBox(circle).bottom(), 5.0F) << "the box should still be above the view";
    EXPECT_EQ(screen.camera().missReportCount(), 0);
    EXPECT_EQ(circle.note().state, State::NotHited);

    // Keeps the box top of the last frame without a report. Together with the top at the report it
    // brackets the crossing: at or above −5 in one frame, below −5 in the next.
    float lastTopBeforeReport = hitBox(circle).top();
    ASSERT_TRUE(screen.stepUntil([&] {
        if (screen.camera().missReportCount() > 0) return true;
        lastTopBeforeReport = hitBox(circle).top();
        return false;
    }));
    EXPECT_GE(lastTopBeforeReport, kViewBottom);
    EXPECT_LT(hitBox(circle).top(), kViewBottom);
    // A missed circle ends in the same state as a hit one, so the state alone does not tell a
    // miss; the report count does.
    EXPECT_EQ(circle.note().state, State::Hited);
    EXPECT_TRUE(screen.warning(4)->activeSelf()) << "the miss is reported in the circle's own lane";
    EXPECT_FALSE(screen.warning(3)->activeSelf());

    // The circle goes on falling below the view until it is recycled, and the count must stay at 1
    // all that way.
    ASSERT_TRUE(screen.stepUntil([&] { return !circle.note().isStarted; }));
    EXPECT_EQ(screen.camera().missReportCount(), 1);
}

TEST(CircleMiss, AHitCircleIsNeverReported) {
    CircleTestScreen screen;
    CircleScript& circle = screen.release(2);
    ASSERT_TRUE(screen.stepUntil([&] { return referenceY(circle) < -2.5F; }));
    circle.startHitting(2);
    // Followed until it is recycled, past the point where an unhit circle would have been
    // reported.
    ASSERT_TRUE(screen.stepUntil([&] { return !circle.note().isStarted; }));
    EXPECT_EQ(screen.camera().missReportCount(), 0);
}

// The trail of 1 s reaches 7 units above the reference point at 7 units a second. The circle may
// go back only when that upper end is below −10, which is why the first check adds 7.0F * 1.0F.
TEST(CircleRecycling, AnUnhitHeldCircleGoesBackToThePoolWithTheTapHitBoxAndIsReused) {
    CircleTestScreen screen;
    CircleScript& circle = screen.release(3, 1.0F);
    ASSERT_TRUE(screen.stepUntil([&] { return !circle.note().isStarted; }));

    EXPECT_LT(referenceY(circle) + 7.0F * 1.0F, -10.0F) << "recycled only once the whole trail is far below";
    EXPECT_EQ(screen.camera().missReportCount(), 1);
    ASSERT_FALSE(screen.camera().circlePool().empty());
    EXPECT_EQ(screen.camera().circlePool().back(), &circle);
    EXPECT_EQ(circle.note().state, State::NotHited);
    EXPECT_EQ(circle.note().lineDuration, 0.0F);
    EXPECT_FLOAT_EQ(circle.colider->collider->size.x, 0.2F);
    EXPECT_FLOAT_EQ(circle.colider->collider->size.y, 0.8F);
    // The offset is −0.432 − 0.4 = −0.832, where 0.4 is half the box height of 0.8. The box of the
    // hold must not carry over to the next note.
    EXPECT_FLOAT_EQ(circle.colider->collider->offset.y, -0.864F / 2 - 0.4F);
    EXPECT_FALSE(circle.lr->activeSelf());

    // Reused as a tap note: no border, the same reset box, the lane colour again.
    CircleScript& again = screen.release(0);
    // The same address proves that the object came from the pool; circle and again are one object
    // from here on.
    ASSERT_EQ(&again, &circle);
    screen.step();
    EXPECT_FALSE(again.border->activeSelf());
    EXPECT_FLOAT_EQ(again.colider->collider->size.y, 0.8F);
    EXPECT_EQ(again.spriteRenderer->sprite->color, ColorUtils::getLaneColor(4));
}

TEST(CircleRecycling, AHitCircleComesBackOpaque) {
    CircleTestScreen screen;
    CircleScript& circle = screen.release(1);
    ASSERT_TRUE(screen.stepUntil([&] { return referenceY(circle) < -2.5F; }));
    circle.startHitting(1);
    // A hit hides the circle through alpha 0 and its highlight, while it keeps running until it is
    // recycled.
    EXPECT_EQ(circle.spriteRenderer->sprite->color.a, 0.0F);
    EXPECT_FALSE(circle.overlayCircle->activeSelf());
    ASSERT_TRUE(screen.stepUntil([&] { return !circle.note().isStarted; }));

    CircleScript& again = screen.release(1);
    ASSERT_EQ(&again, &circle);
    // The two come back at different moments: the highlight with the release, the opaque colour on
    // the first frame, hence the step between the checks.
    EXPECT_TRUE(again.overlayCircle->activeSelf());
    screen.step();
    EXPECT_EQ(again.spriteRenderer->sprite->color.a, 1.0F);
}

TEST(CirclePulse, EveryCircleIncludingParkedOnesPulsesAtTheSongsPitch) {
    CircleTestScreen screen;
    screen.setPitch(1.6);  // step 3: the pulse peaks after 0.2 / 1.6 = 0.125 s and is over after 0.21875 s
    CircleScript& falling = screen.release(0);
    // Made and handed straight back, so this circle sits in the pool without having been started.
    CircleScript* parked = screen.camera().createOrRuseCircle();
    screen.camera().deactiveCircle(parked);
    screen.step();

    ChangeSizeEventData pulse(1.4F);
    EventManager::TriggerEvent("changeSizeEvent", pulse);
    // 8 frames are 0.125 s, which times 1.6 is 0.2 s of the curve, its peak. The 6 frames further
    // down make it 14 / 64 × 1.6 = 0.35 s, its end.
    screen.step(8);
    EXPECT_NEAR(falling.node().worldScale().x, 1.4F, 1e-4);
    EXPECT_NEAR(parked->node().worldScale().x, 1.4F, 1e-4);
    EXPECT_TRUE(falling.note().pulse.isPlaying());
    screen.step(6);
    EXPECT_NEAR(falling.node().worldScale().x, 1.0F, 1e-4);
    EXPECT_NEAR(parked->node().worldScale().y, 1.0F, 1e-4);
}

TEST(CirclePulse, ANewPulseStartsFromTheSizeTheCircleHasNow) {
    CircleTestScreen screen;
    CircleScript& circle = screen.release(0);
    screen.step();
    ChangeSizeEventData first(1.4F);
    EventManager::TriggerEvent("changeSizeEvent", first);
    screen.step(8);  // 0.125 s of a 0.2 s rise: 1 + 0.4 × 0.625 = 1.25
    ASSERT_NEAR(circle.node().worldScale().x, 1.25F, 1e-4);

    ChangeSizeEventData second(2.0F);
    EventManager::TriggerEvent("changeSizeEvent", second);
    // Raising the event replaces the curve but leaves the size alone until the next frame, so the
    // circle does not jump.
    EXPECT_NEAR(circle.node().worldScale().x, 1.25F, 1e-4);
    ASSERT_EQ(circle.note().pulse.keys().size(), 3U);
    // The peak is the present size times the ratio, 1.25 × 2.0 = 2.5. The last key returns to 1
    // and not to 1.25, so an interrupted pulse leaves no lasting growth.
    EXPECT_FLOAT_EQ(circle.note().pulse.keys()[1].value, 2.5F);
    EXPECT_FLOAT_EQ(circle.note().pulse.keys()[1].time, 0.2F);
    EXPECT_FLOAT_EQ(circle.note().pulse.keys()[2].value, 1.0F);
    EXPECT_FLOAT_EQ(circle.note().pulse.keys()[2].time, 0.35F);
}

TEST(CirclePulse, PulsesCloserThanTheirRiseSwellTheCircleAtMostTwoPulsesUp) {
    // Pulses every 6/64 s interrupt each other while the circle still rises: they must not compound.
    const float ratios[] = {1.15F, 2.1F};
    for (const float ratio : ratios) {
        SCOPED_TRACE(ratio);
        CircleTestScreen screen;
        CircleScript& circle = screen.release(0);
        screen.step();
        float largest = 0;
        for (int beat = 0; beat < 40; ++beat) {
            ChangeSizeEventData pulse(ratio);
            EventManager::TriggerEvent("changeSizeEvent", pulse);
            for (int frame = 0; frame < 6; ++frame) {
                screen.step();
                largest = std::max(largest, circle.node().worldScale().x);
            }
        }
        // The two bounds work together. For 1.15 the largest size must exceed 1.2075, which shows
        // that an interrupting pulse builds on the present size, yet stay within 1.15 × 1.15 =
        // 1.3225. Growth that compounded over the 40 pulses would break the second bound.
        EXPECT_GT(largest, ratio * 1.05F) << "a pulse on a pulse still swells beyond one pulse";
        EXPECT_LE(largest, ratio * ratio + 1e-4F);
    }
}

// One circle carries a progress label and the other a hold point, so both kinds of attached copy
// are covered.
TEST(CircleDestroy, RemovesTheCircleItsLabelAndItsHoldPointAtOnceWithoutPoints) {
    CircleTestScreen screen;
    CircleScript& labelled = screen.release(0);
    labelled.note().percent = 60;
    CircleScript& held = screen.release(2, 3.0F);
    ASSERT_TRUE(screen.stepUntil([&] { return referenceY(held) < 0; }));
    held.startHitting(2);
    ASSERT_EQ(screen.copiesNamed("ProgressCircle").size(), 1U);
    ASSERT_EQ(screen.copiesNamed("ExploringCircle").size(), 1U);
    // Counted while both circles are registered, so the end of the test can expect two fewer.
    const std::size_t listening = EventManager::instance()->listenerCount("changeSizeEvent");

    labelled.DestroyMe();
    held.DestroyMe();
    screen.step();

    EXPECT_TRUE(screen.copiesNamed("ProgressCircle").empty());
    EXPECT_TRUE(screen.copiesNamed("ExploringCircle").empty());
    EXPECT_TRUE(screen.scoreCircles().empty());
    // The 2 points of the hold were not yet paid when the circle went, and destroying it does not
    // pay them out.
    EXPECT_EQ(screen.total().scoreNum(), 0);
    EXPECT_EQ(screen.circles().circlesParent->children().size(), 0U);
    EXPECT_EQ(EventManager::instance()->listenerCount("changeSizeEvent"), listening - 2);
}

// A skin picture placed among the built-in resources for one test, under an id no real skin uses.
class SkinPicture {
public:
    static constexpr std::int32_t kSkinId = 9001;
    // Writes to the path that the skin's id leads to, creating the folder if it is absent, so a
    // circle released while this object lives finds the picture.
    explicit SkinPicture(const Engine& engine)
        : file_(engine.resources().folder() / (ActiveCircleSkin::spritePathFor(kSkinId) + ".png")) {
        std::filesystem::create_directories(file_.parent_path());
        // The eight-byte PNG signature is enough, since the tests compare the image path and not
        // pixels. Binary mode keeps the line-end bytes unaltered, and the unnamed stream closes at
        // the end of the statement, so the file is complete when the constructor returns.
        std::ofstream(file_, std::ios::binary) << "\x89PNG\r\n\x1a\n";
    }
    // The error_code overloads report a failure without throwing, as a destructor must not let an
    // exception out.
    ~SkinPicture() {
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
        std::filesystem::remove(file_.parent_path(), ignored);  // only if nothing else is there
    }
    // A copy would remove the same file a second time, or while the first object still needs it.
    SkinPicture(const SkinPicture&) = delete;
    SkinPicture& operator=(const SkinPicture&) = delete;

private:
    std::filesystem::path file_;
};

TEST(CircleSkin, ASkinReplacesThePicturesAndKeepsTheCircleWhite) {
    CircleTestScreen screen;
    SkinPicture picture(screen.harness().engine());
    // The file and the choice are both in place before the release, because the pictures are
    // checked straight after it without a frame in between.
    ActiveCircleSkin::use([] { return SkinPicture::kSkinId; });
    CircleScript& circle = screen.release(0);
    EXPECT_TRUE(circle.hasCustomCircle);
    EXPECT_FALSE(circle.overlayCircle->activeSelf());
    for (const Node* skinned :
         {circle.spriteRenderer, circle.ScoreCircleSprite, circle.generalExploringCircle->circleSpriteRendrer}) {
        EXPECT_EQ(skinned->sprite->shape, Shape::Image);
        EXPECT_EQ(skinned->sprite->image, "images/shining_circle_9001");
    }
    // This is the frame in which a drawn circle takes its lane colour; a skinned one must stay
    // white.
    screen.step();
    EXPECT_EQ(circle.spriteRenderer->sprite->color, Color::white());
    EXPECT_FALSE(circle.overlayCircle->activeSelf()) << "a start does not bring the highlight back over a skin";
}

TEST(CircleSkin, ASkinWithoutItsPictureKeepsTheDrawnCircleAndSaysSo) {
    CircleTestScreen screen;
    testing::LogCapture log;
    // No picture is written for this id, so the circle falls back to its drawn shape, and the log
    // names the path that was tried. The capture is set up before the release to catch that entry.
    ActiveCircleSkin::use([] { return 9002; });
    CircleScript& circle = screen.release(0);
    EXPECT_FALSE(circle.hasCustomCircle);
    EXPECT_EQ(circle.spriteRenderer->sprite->shape, Shape::Circle);
    EXPECT_TRUE(circle.overlayCircle->activeSelf());
    EXPECT_TRUE(log.contains("images/shining_circle_9002"));
}

TEST(CircleSkin, ThePlayDrawsTheSkinChosenInTheStore) {
    CircleTestScreen screen;
    // ActiveCircleSkin::use is not called here: the id comes from the store's active item, and 12
    // turns up again in the picture's name.
    VisualItems::markOwned(12);
    VisualItems::setActiveItemId(12);
    CircleScript& circle = screen.release(0);
    EXPECT_TRUE(circle.hasCustomCircle) << "the build draws every skin's picture";
    EXPECT_EQ(circle.spriteRenderer->sprite->image, "images/shining_circle_12");
}

TEST(CircleSkin, TheDefaultSkinKeepsTheDrawnCircle) {
    CircleTestScreen screen;
    CircleScript& circle = screen.release(0);
    EXPECT_FALSE(circle.hasCustomCircle);
    EXPECT_EQ(circle.spriteRenderer->sprite->shape, Shape::Circle);
    EXPECT_TRUE(circle.overlayCircle->activeSelf());
}

}  // namespace
}  // namespace beatfall
