// The field keeps a phone's shape in any window: the first window gives it its shape within 9:22 to 9:16, a
// later size scales it to fit, centred, and every lane's edge stays on the window.
#include <gtest/gtest.h>

#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

struct Field {
    Vec2 topLeft;  // window pixels
    Vec2 bottomRight;
};

Field fieldOf(const Engine& engine) {
    const Vec2 half = engine.camera().visibleSize() * 0.5F;
    return {engine.camera().worldToScreen({-half.x, half.y}), engine.camera().worldToScreen({half.x, -half.y})};
}

TEST(WindowFieldTest, TheFieldKeepsItsShapeAndSitsCentredInAnyWindow) {
    struct Case {
        const char* what;
        int firstWidth, firstHeight;  // the window the game opened in
        int width, height;            // the window now
        Vec2 topLeft, bottomRight;    // where the field is drawn
        float visibleWidth;           // world units across the field
    };
    const Case cases[] = {
        {"a phone's screen fills", 1080, 2340, 1080, 2340, {0, 0}, {1080, 2340}, 10.0F * 1080 / 2340},
        {"landscape at the start: 9:16 in the middle", 1920, 1080, 1920, 1080, {656, 0}, {1264, 1080}, 5.625F},
        {"a portrait window made fullscreen", 540, 960, 1920, 1080, {656, 0}, {1264, 1080}, 5.625F},
        {"made narrower than the field", 540, 960, 300, 960, {0, 213}, {300, 747}, 5.625F},
        {"narrower than any phone at the start", 300, 960, 300, 960, {0, 113}, {300, 847}, 10.0F * 9 / 22},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        testing::ScreenHarness harness;
        Engine& engine = harness.engine();
        engine.setScreenSize(entry.firstWidth, entry.firstHeight);
        engine.fitWindow(entry.width, entry.height);
        const Field field = fieldOf(engine);
        EXPECT_NEAR(field.topLeft.x, entry.topLeft.x, 1.5F);
        EXPECT_NEAR(field.topLeft.y, entry.topLeft.y, 1.5F);
        EXPECT_NEAR(field.bottomRight.x, entry.bottomRight.x, 1.5F);
        EXPECT_NEAR(field.bottomRight.y, entry.bottomRight.y, 1.5F);
        EXPECT_NEAR(engine.camera().visibleSize().x, entry.visibleWidth, 1e-2F);
        // The canvas sits on the same field: its corners are the field's.
        const Vec2 canvasHalf = engine.canvas().area() * 0.5F;
        const Vec2 canvasTopLeft = engine.canvas().canvasToScreen({-canvasHalf.x, canvasHalf.y});
        EXPECT_NEAR(canvasTopLeft.x, field.topLeft.x, 1.5F);
        EXPECT_NEAR(canvasTopLeft.y, field.topLeft.y, 1.5F);
        // A touch at the field's corner is at the world's corner.
        const Vec2 corner = engine.camera().screenToWorld(field.topLeft);
        EXPECT_NEAR(corner.x, -engine.camera().visibleSize().x / 2, 1e-2F);
        EXPECT_NEAR(engine.camera().topRightInWorld().x, engine.camera().visibleSize().x / 2, 1e-3F);
    }
}

}  // namespace
}  // namespace beatfall
