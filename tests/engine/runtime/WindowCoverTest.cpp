// A backdrop or a shade covers the whole window whatever its shape, from wherever it is on the canvas and however
// its parent is scaled, and follows the window when it is resized; its button, which takes the touches below, too.
#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/WindowCover.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

// The node's drawn box on the window, in pixels: whether it reaches every edge of the window.
bool coversTheWindow(const Engine& engine, const Node& node, Vec2 size) {
    const Canvas& canvas = engine.canvas();
    const Vec2 centre = canvas.positionOf(node);
    const Vec2 half{size.x * node.worldScale().x / 2, size.y * node.worldScale().y / 2};
    const Vec2 topLeft = canvas.canvasToScreen({centre.x - half.x, centre.y + half.y});
    const Vec2 bottomRight = canvas.canvasToScreen({centre.x + half.x, centre.y - half.y});
    const Vec2 window = engine.windowSize();
    return topLeft.x <= 0 && topLeft.y <= 0 && bottomRight.x >= window.x && bottomRight.y >= window.y;
}

TEST(WindowCoverTest, CoversWindowsOfEveryShapeAndFollowsAResize) {
    testing::ScreenHarness harness;
    Engine& engine = harness.engine();
    Node* backdrop = nullptr;
    Node* shade = nullptr;
    Node* bar = nullptr;
    engine.screens().registerScreen("covered", ScreenDefinition{{}, [&](Scene& scene) {
                                                                    backdrop = &scene.canvas().addChild("Backdrop");
                                                                    backdrop->sprite = Sprite{.size = {1080, 1920}};
                                                                    WindowCover::addTo(*backdrop);
                                                                    // A dialog popping in, off the centre: its shade
                                                                    // still covers the window and takes every touch.
                                                                    Node& dialog = scene.canvas().addChild("Dialog");
                                                                    dialog.position = {200, -300};
                                                                    dialog.scale = {0.5F, 0.5F};
                                                                    shade = &dialog.addChild("Shade");
                                                                    shade->sprite = Sprite{.size = {1080, 1920}};
                                                                    shade->button = Button{.size = {1080, 1920}};
                                                                    WindowCover::addTo(*shade);
                                                                    // A bar along the bottom edge: as wide as the
                                                                    // window, as high as it was made.
                                                                    bar = &scene.canvas().addChild("Bar");
                                                                    bar->anchor = {0.5F, 0};
                                                                    bar->position = {0, 95};
                                                                    bar->sprite = Sprite{.size = {1080, 190}};
                                                                    bar->button = Button{.size = {1080, 190}};
                                                                    WindowCover::addAcross(*bar);
                                                                }});
    engine.setScreenSize(540, 960);
    harness.loadScreen("covered");
    ASSERT_NE(backdrop, nullptr);
    struct Window {
        const char* what;
        int width, height;
    };
    for (const Window& window : {Window{"the first window", 540, 960}, Window{"21:9 fullscreen", 2560, 1080},
                                 Window{"a narrow one", 300, 1400}, Window{"32:9", 3840, 1080}}) {
        SCOPED_TRACE(window.what);
        engine.fitWindow(window.width, window.height);
        harness.backend().step();
        EXPECT_TRUE(coversTheWindow(engine, *backdrop, backdrop->sprite->size));
        EXPECT_TRUE(coversTheWindow(engine, *shade, shade->sprite->size));
        EXPECT_TRUE(coversTheWindow(engine, *shade, shade->button->size));
        const Canvas& canvas = engine.canvas();
        const Vec2 centre = canvas.positionOf(*bar);
        EXPECT_LE(canvas.canvasToScreen({centre.x - bar->sprite->size.x / 2, 0}).x, 0) << "from the left edge";
        EXPECT_GE(canvas.canvasToScreen({centre.x + bar->sprite->size.x / 2, 0}).x, engine.windowSize().x)
            << "to the right edge";
        EXPECT_EQ(bar->button->size.x, bar->sprite->size.x) << "taking the touches all along";
        EXPECT_FLOAT_EQ(bar->sprite->size.y, 190);
        EXPECT_FLOAT_EQ(bar->button->size.y, 190);
    }
    // Back to the first window: no larger than it needs to be there.
    engine.fitWindow(540, 960);
    harness.backend().step();
    EXPECT_LT(backdrop->sprite->size.x, 1080 + 4 * WindowCover::kMargin);
}

}  // namespace
}  // namespace beatfall
