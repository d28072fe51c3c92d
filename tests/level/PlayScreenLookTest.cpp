#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CameraScriptScreen.h"
#include "engine/Node.h"
#include "game/GameShapes.h"
#include "level/ColorUtils.h"
#include "level/SizeUtils.h"
#include "level/StarterCircleCanvasScript.h"
#include "level/TutorialBackgroundScript.h"
#include "level/TutorialOverlayView.h"
#include "play/RewardsCanvasScript.h"

namespace beatfall {
namespace {

using testing::CameraScriptScreen;
using testing::ScreenHarness;

// A level whose only note comes late: the lanes stay empty meanwhile, so every tap is a wrong one.
MusicItem emptyLevel() {
    MusicItem level;
    level.id = 5;
    level.beatList = {30000};
    level.base1List = level.beatList;
    level.endTime = 40000;
    return level;
}

// Where a canvas node's picture lies on the canvas.
Rect pictureOnCanvas(const Canvas& canvas, const Node& node) {
    return {canvas.positionOf(node), node.sprite->size * node.worldScale()};
}

// Where lane button n lies on the canvas.
Rect buttonOnCanvas(ScreenHarness& harness, int n) {
    const Canvas& canvas = harness.engine().canvas();
    const Vec2 size = SizeUtils::getBottomBottonSize();
    const Vec2 centre = SizeUtils::getBottomButtonCenter(n);
    const Vec2 low = canvas.screenToCanvas(harness.screenOfWorld(centre - size * 0.5F));
    const Vec2 high = canvas.screenToCanvas(harness.screenOfWorld(centre + size * 0.5F));
    return {(low + high) * 0.5F, {std::abs(high.x - low.x), std::abs(high.y - low.y)}};
}

// The lane images are as wide as a share of the interface's width, so they may reach into the gaps beside the
// button, by up to half a gap on each side.
void expectOverTheButton(ScreenHarness& harness, const Rect& seen, const Rect& button) {
    const Canvas& canvas = harness.engine().canvas();
    const float gap = SizeUtils::getDividerWith() * harness.engine().camera().pixelsPerUnit() / canvas.pixelsPerUnit();
    EXPECT_NEAR(seen.center.x, button.center.x, 1.0F);
    EXPECT_GE(seen.size.x, button.size.x - 1.0F);
    EXPECT_LE(seen.size.x, button.size.x + gap + 1.0F);
    EXPECT_NEAR(seen.bottom(), button.bottom(), 1.0F);
    EXPECT_NEAR(seen.top(), button.top(), 1.0F);
}

class PlayScreenLookTest : public ::testing::Test {};

// A finger on a lane lights the whole button in the lane's own colour, and a wrong tap flashes the lane's error
// image over the whole button with its mark in the middle, on every difficulty (the buttons refit at start).
TEST_F(PlayScreenLookTest, PressedLanesLightInTheirColourAndWrongTapsFlashOverTheButton) {
    for (int difficulty : {1, 2, 3}) {
        SCOPED_TRACE(difficulty);
        // The tutorial flashes wrong taps without counting them, so the play never fails on the way through.
        CameraScriptScreen screen(emptyLevel(), difficulty, true);
        screen.pressPlay();  // no count-in: the starter circle goes at once and taps count
        screen.harness.runFor(0.1);
        ASSERT_FALSE(screen.camera->StarterCircleScript->isShowing());
        ScreenHarness& harness = screen.harness;
        const Canvas& canvas = harness.engine().canvas();
        for (int n = 1; n <= SizeUtils::getLaneCount(); ++n) {
            SCOPED_TRACE(n);
            const std::string lane = std::to_string(n);
            Node& highlight = *harness.scene().canvas().find("Selected" + lane);
            Node& error = *harness.scene().canvas().find("Error" + lane);
            const Rect button = buttonOnCanvas(harness, n);
            const Vec2 onScreen = harness.screenOfWorld(SizeUtils::getBottomButtonCenter(n));

            harness.backend().touchDown(0, onScreen);
            harness.backend().step();
            ASSERT_TRUE(highlight.activeInHierarchy());
            expectOverTheButton(harness, pictureOnCanvas(canvas, highlight), button);
            EXPECT_EQ(highlight.sprite->color.withAlpha(1), ColorUtils::getLaneColor(n));
            EXPECT_GT(highlight.sprite->color.a, 0.3F) << "a lit pad must stand out from the idle one";
            ASSERT_TRUE(error.activeInHierarchy()) << "the tap on an empty lane is an error";

            harness.backend().touchUp(0, onScreen);
            harness.backend().step();  // the frame that sees the finger leave still counts it on the lane
            harness.backend().step();
            EXPECT_FALSE(highlight.activeInHierarchy());
            expectOverTheButton(harness, pictureOnCanvas(canvas, error), button);
            Node* mark = error.find("Mark");
            ASSERT_NE(mark, nullptr);
            EXPECT_NEAR(canvas.positionOf(*mark).x, button.center.x, 1.0F);
            harness.runFor(1.0);
            EXPECT_FALSE(error.activeInHierarchy()) << "the flash passes";
        }
    }
}

// Before any trophy the row shows the three trophies this difficulty can earn, dimmed, exactly where the trophies
// will appear.
TEST_F(PlayScreenLookTest, TheTrophyRowWaitsWithDimSlotsOfItsDifficultysTrophy) {
    struct Case {
        int difficulty;
        std::string_view trophy;
    };
    for (const Case& wanted : {Case{1, GameShapes::kCrown}, Case{2, GameShapes::kCup}, Case{3, GameShapes::kDiamond}}) {
        SCOPED_TRACE(wanted.difficulty);
        CameraScriptScreen screen(emptyLevel(), wanted.difficulty);
        RewardsCanvasScript& rewards =
            *screen.harness.scene().canvas().find("Rewards")->getComponent<RewardsCanvasScript>();
        const Canvas& canvas = screen.harness.engine().canvas();
        Node* slots[3];
        for (int i = 0; i < 3; ++i) {
            slots[i] = screen.harness.scene().canvas().find("TrophySlot" + std::to_string(i + 1));
            ASSERT_NE(slots[i], nullptr);
            EXPECT_TRUE(slots[i]->activeInHierarchy());
            EXPECT_EQ(slots[i]->sprite->shape, Shape::Outline);
            EXPECT_EQ(slots[i]->sprite->outline, wanted.trophy);
            EXPECT_LT(slots[i]->sprite->color.a, 0.5F) << "dimmed";
        }
        for (Node* trophy : {rewards.rightCrown, rewards.centerCrown, rewards.leftCrown}) {
            EXPECT_FALSE(trophy->activeInHierarchy());
        }

        // The trophy of the first rung lands on a slot and takes the slot's shape.
        rewards.levelFinished(wanted.difficulty == 1 ? 2 : 1);
        ASSERT_TRUE(rewards.centerCrown->activeInHierarchy());
        EXPECT_EQ(rewards.centerCrown->sprite->outline, wanted.trophy);
        bool onASlot = false;
        for (Node* slot : slots) {
            const Vec2 gap = canvas.positionOf(*slot) - canvas.positionOf(*rewards.centerCrown);
            onASlot = onASlot || gap.length() < 1.0F;
        }
        EXPECT_TRUE(onASlot);
    }
}

// The tutorial's frame and arrow mark the see-through window on every difficulty and screen shape, though the
// window only takes its place at start.
TEST(TutorialWindowFrameTest, FrameRunsAlongTheWindowAndTheArrowPointsDownAtIt) {
    struct Case {
        int difficulty;
        int width;
        int height;
    };
    for (const Case& screen : {Case{1, 1080, 1920}, Case{3, 1200, 1920}, Case{2, 1080, 2400}}) {
        SCOPED_TRACE(::testing::Message() << screen.difficulty << " " << screen.width << "x" << screen.height);
        ScreenHarness harness;
        CameraScript::setPlayRequest({.difficulty = Difficulty(screen.difficulty)});
        harness.engine().setScreenSize(screen.width, screen.height);
        SizeUtils::useCamera(harness.engine().camera());
        TutorialOverlayView view;
        harness.engine().screens().registerScreen(
            "main", ScreenDefinition{{}, [&view](Scene& scene) { view = buildTutorialOverlay(scene.canvas()); }});
        harness.loadScreen("main");
        view.backgroundScript->showFirstHint();  // the window places itself when the overlay first shows
        harness.runFor(1.0 / 60);

        const Canvas& canvas = harness.engine().canvas();
        const Rect window = buttonOnCanvas(harness, 1);
        Node* frame = view.window->find("Frame");
        ASSERT_NE(frame, nullptr);
        const Rect top = pictureOnCanvas(canvas, *frame->find("Top"));
        const Rect left = pictureOnCanvas(canvas, *frame->find("Left"));
        const Rect right = pictureOnCanvas(canvas, *frame->find("Right"));
        EXPECT_NEAR(top.top(), window.top(), 1.0F);
        EXPECT_NEAR(top.size.y, left.size.x, 0.5F) << "edges of one thickness";
        EXPECT_NEAR(left.left(), window.left(), 1.0F);
        EXPECT_NEAR(right.right(), window.right(), 1.0F);
        EXPECT_NEAR(left.bottom(), window.bottom(), 1.0F);

        const Rect arrow = pictureOnCanvas(canvas, *frame->find("Arrow"));
        EXPECT_NEAR(arrow.center.x, window.center.x, 1.0F);
        EXPECT_GT(arrow.bottom(), window.top()) << "above the window";
        EXPECT_LT(arrow.bottom(), window.top() + 100);
        EXPECT_NEAR(std::abs(frame->find("Arrow")->rotation), 180.0F, 1e-3F) << "pointing down";
    }
}

}  // namespace
}  // namespace beatfall
