/*
 * Checks the tutorial overlay's hint texts and the window its shades leave over a lane button.
 * load() builds the overlay for a difficulty and a screen size, and the script then shows or hides
 * it. The window test samples screen pixels and compares two independent answers: where SizeUtils
 * places the button in the world, and where the shades lie on the canvas.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Node.h"
#include "level/CameraScript.h"
#include "level/SizeUtils.h"
#include "level/TutorialBackgroundScript.h"
#include "level/TutorialOverlayView.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

// The hints as the player reads them: with the Persian yeh throughout (the texts were typed with some Arabic ones).
const std::string kFirstHint = "به ریتم آهنگ دقت کنید و وقتی دایره وارد مستطیل شد، روی مستطیل روشن شده بزنید.";
const std::string kSecondHint = "دست خود را روی مستطیل نگه دارید تا خط تمام شود.";

class TutorialOverlayTest : public ::testing::Test {
protected:
    // The difficulty, the screen size and the camera are set before the screen is built, because
    // the lane buttons that the window must match depend on them. Calling it again replaces `view`
    // with the new screen's nodes.
    void load(int difficulty, int screenWidth = 1080, int screenHeight = 1920) {
        CameraScript::setPlayRequest({.difficulty = Difficulty(difficulty)});
        harness.engine().setScreenSize(screenWidth, screenHeight);
        SizeUtils::useCamera(harness.engine().camera());
        harness.engine().screens().registerScreen(
            "main", ScreenDefinition{{}, [this](Scene& scene) { view = buildTutorialOverlay(scene.canvas()); }});
        harness.loadScreen("main");
        harness.runFor(1.0 / 60);
    }

    TutorialBackgroundScript& overlay() { return *view.backgroundScript; }

    // Whether a screen pixel lies under one of the overlay's shades.
    bool darkened(Vec2 screen) {
        // Shades are laid out in canvas units, so the pixel is converted before it is compared
        // with them.
        const Canvas& canvas = harness.engine().canvas();
        const Vec2 point = canvas.screenToCanvas(screen);
        for (const auto& shade : view.window->children()) {
            // A hidden child or one without a sprite draws nothing and so cannot darken the pixel.
            // With the overlay hidden, the answer is therefore false everywhere.
            if (!shade->activeInHierarchy() || !shade->sprite) continue;
            // A sprite's size is unscaled; the world scale brings in the window's own scale, which
            // stretches its children too.
            const Rect area{canvas.positionOf(*shade), shade->sprite->size * shade->worldScale()};
            if (area.contains(point)) return true;
        }
        return false;
    }

    testing::ScreenHarness harness;
    TutorialOverlayView view;
};

TEST_F(TutorialOverlayTest, EachHintShowsItsTextOverTheScreenUntilHidden) {
    load(1);
    EXPECT_FALSE(overlay().isShowing());
    overlay().showFirstHint();
    EXPECT_TRUE(view.root->activeSelf());
    EXPECT_EQ(view.hintText->label->text, kFirstHint);
    overlay().hide();
    EXPECT_FALSE(view.root->activeSelf());
    overlay().showSecondHint();
    EXPECT_TRUE(overlay().isShowing());
    EXPECT_EQ(view.hintText->label->text, kSecondHint);
    // The equality above would still pass if the expected text held the same wrong letter, so this
    // guards the constant as well.
    EXPECT_EQ(view.hintText->label->text.find("\u064A"), std::string::npos) << "no Arabic yeh is left";
}

// Everything is darkened except exactly the rightmost lane button, on every difficulty and screen shape.
TEST_F(TutorialOverlayTest, OnlyTheRightmostButtonStaysClear) {
    struct Case {
        int difficulty;
        int width;
        int height;
    };
    // Three difficulties on one screen shape, then a taller and a wider screen, so that neither
    // the lane count nor the aspect ratio can be taken as fixed.
    const Case cases[] = {{1, 1080, 1920}, {2, 1080, 1920}, {3, 1080, 1920}, {1, 1080, 2400}, {3, 1200, 1920}};
    for (const Case& screen : cases) {
        SCOPED_TRACE(::testing::Message() << screen.difficulty << " " << screen.width << "x" << screen.height);
        load(screen.difficulty, screen.width, screen.height);
        overlay().showFirstHint();
        harness.runFor(1.0 / 60);

        const Camera& camera = harness.engine().camera();
        const Vec2 buttonSize = SizeUtils::getBottomBottonSize();
        const Rect button{SizeUtils::getBottomButtonCenter(1), buttonSize};
        // The window's scale is its width in canvas units: the button's share of the screen's
        // world width, applied to the canvas width. A button a quarter of the screen wide needs a
        // quarter of the canvas.
        EXPECT_NEAR(view.window->worldScale().x,
                    buttonSize.x / SizeUtils::getScreenSizeInSpace().x * harness.engine().canvas().area().x, 1e-2F);
        int clear = 0;
        // Every seventh pixel each way keeps the test quick: a 1080x1920 screen gives 154 by 274
        // samples, and the 7 pixel gap is still far smaller than a button.
        for (int x = 2; x < screen.width; x += 7) {
            for (int y = 2; y < screen.height; y += 7) {
                const Vec2 world = camera.screenToWorld({static_cast<float>(x), static_cast<float>(y)});
                // Growing or shrinking the size by 0.02 moves each edge by 0.01 world units.
                // Samples in the band between the two rectangles are left unchecked, as rounding
                // may put them on either side of the edge.
                const Rect inner{button.center, button.size - Vec2{0.02F, 0.02F}};
                const Rect outer{button.center, button.size + Vec2{0.02F, 0.02F}};
                if (inner.contains(world)) {
                    ASSERT_FALSE(darkened({static_cast<float>(x), static_cast<float>(y)})) << x << "," << y;
                    ++clear;
                } else if (!outer.contains(world)) {
                    ASSERT_TRUE(darkened({static_cast<float>(x), static_cast<float>(y)})) << x << "," << y;
                }
            }
        }
        EXPECT_GT(clear, 100) << "the window is not empty";
    }
}

}  // namespace
}  // namespace beatfall
