#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlScreenshot.h"
#include "engine/sdl/SdlShapeTextures.h"
#include "engine/sdl/SdlTextureFactory.h"
#include "engine/sdl/SdlVideo.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::LogCapture;
using testing::TempDir;

struct Rgb {
    int r;
    int g;
    int b;
};

const Rgb kBackgroundRgb{10, 9, 24};

EngineOptions engineOptions(const TempDir& folder) {
    EngineOptions options;
    options.paths.dataDir = folder / "data";
    options.paths.assetsDir = Paths::defaultAssetsDir();
    return options;
}

// A 540×960 offscreen window drawn by SDL's software renderer (exact, repeatable pixels), the engine stepped
// by the headless backend, and the frame read back after each draw.
class SdlRendererTest : public ::testing::Test {
protected:
    SdlRendererTest() : engine_(engineOptions(folder_)), steps_(engine_) {
        SdlVideoOptions options;
        options.offscreen = true;
        options.vsync = false;
        options.renderDrivers = {"software"};
        video_ = std::make_unique<SdlVideo>(options);
        renderer_ = std::make_unique<SdlRenderer>(video_->renderer(), engine_.resources());
    }

    Scene& show(std::function<void(Scene&)> build) {
        engine_.screens().registerScreen("test", ScreenDefinition{{}, std::move(build)});
        engine_.screens().load("test");
        steps_.runUntil([&] { return engine_.screens().current() != nullptr; }, 1);
        return *engine_.screens().current();
    }

    void drawFrame() {
        steps_.step();
        renderer_->draw(engine_);
        frame_ = SdlScreenshot::read(video_->renderer());
    }

    // Frames drawn without reading them back.
    void drawFrames(int count) {
        for (int i = 0; i < count; ++i) {
            steps_.step();
            renderer_->draw(engine_);
        }
    }

    Rgb pixel(Vec2 screen) const {
        const int x = static_cast<int>(screen.x);
        const int y = static_cast<int>(screen.y);
        const auto* row = static_cast<const Uint8*>(frame_->pixels) + y * frame_->pitch;
        return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    }
    Vec2 screenOf(Vec2 world) const { return engine_.camera().worldToScreen(world); }

    TempDir folder_;
    Engine engine_;
    HeadlessBackend steps_;
    std::unique_ptr<SdlVideo> video_;
    std::unique_ptr<SdlRenderer> renderer_;
    SdlSurfacePtr frame_;
};

void expectColor(Rgb actual, Rgb expected, const char* where, int tolerance = 3) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

Node& square(Node& parent, const char* name, Vec2 position, Color color, Vec2 size = {1, 1}) {
    Node& node = parent.addChild(name);
    node.position = position;
    node.sprite = Sprite{Shape::Rect, size, color};
    return node;
}

TEST_F(SdlRendererTest, DrawsTheTreeInOrderWithAlphaFillRotationAndVisibility) {
    show([](Scene& scene) {
        Node& world = scene.world();
        // Order beats insertion: the red square added first still draws over the blue one.
        square(world, "red", {-1.5F, 2}, Color::rgb255(255, 0, 0)).order = 1;
        square(world, "blue", {-1.5F, 2}, Color::rgb255(0, 0, 255));
        Node& hidden = world.addChild("hidden");
        hidden.position = {1.5F, 2};
        hidden.setActive(false);
        square(hidden, "green", {0, 0}, Color::rgb255(0, 255, 0));
        // Alpha multiplies down the tree: a half-transparent parent makes its opaque child half visible.
        Node& faded = world.addChild("faded");
        faded.alpha = 0.5F;
        square(faded, "white", {-1.5F, 0}, Color::white());
        square(world, "bar", {1.5F, 0}, Color::rgb255(255, 255, 0), {2, 0.5F}).sprite->fill = 0.25F;
        square(world, "turned", {0, -3.5F}, Color::rgb255(255, 0, 255), {2, 0.2F}).rotation = 90;
        // Canvas nodes draw after world nodes wherever they were added.
        square(world, "under canvas", {0, -2}, Color::rgb255(255, 128, 0));
        square(scene.canvas(), "canvas", {0, -384}, Color::rgb255(0, 255, 255), {100, 100});
    });
    drawFrame();

    expectColor(pixel(screenOf({-1.5F, 2})), {255, 0, 0}, "ordered siblings");
    expectColor(pixel(screenOf({1.5F, 2})), kBackgroundRgb, "inactive parent");
    expectColor(pixel(screenOf({-1.5F, 0})), {133, 132, 140}, "half alpha", 4);
    // The bar spans x 1.5 ± 1; a quarter fill covers [0.5, 1.0).
    expectColor(pixel(screenOf({0.7F, 0})), {255, 255, 0}, "filled share");
    expectColor(pixel(screenOf({1.5F, 0})), kBackgroundRgb, "unfilled share");
    expectColor(pixel(screenOf({0, -3.5F + 0.8F})), {255, 0, 255}, "rotated: now tall");
    expectColor(pixel(screenOf({0.8F, -3.5F})), kBackgroundRgb, "rotated: no longer wide");
    expectColor(pixel(screenOf({0, -2})), {0, 255, 255}, "canvas over world");
}

TEST_F(SdlRendererTest, ShapesHaveSoftEdgesAndLinesFollowTheirEnds) {
    show([](Scene& scene) {
        Node& circle = scene.world().addChild("circle");
        circle.sprite = Sprite{Shape::Circle, {2, 2}, Color::white()};
        Node& line = scene.world().addChild("line");
        line.line = Line{{-2, -3}, {2, -3}, 0.1F, Color::rgb255(0, 255, 0)};
    });
    drawFrame();

    expectColor(pixel(screenOf({0, 0})), {255, 255, 255}, "circle centre");
    expectColor(pixel(screenOf({0.9F, 0.9F})), kBackgroundRgb, "outside the circle, inside its box");
    // Along the circle's edge some pixels are partly covered: anti-aliasing.
    int partial = 0;
    const Vec2 centre = screenOf({0, 0});
    for (int y = 0; y < 96; ++y) {
        const int red =
            pixel({centre.x + std::sqrt(96.0F * 96.0F - static_cast<float>(y * y)), centre.y + static_cast<float>(y)})
                .r;
        if (red > kBackgroundRgb.r + 20 && red < 235) ++partial;
    }
    EXPECT_GT(partial, 20);

    expectColor(pixel(screenOf({1.5F, -3})), {0, 255, 0}, "on the line");
    expectColor(pixel(screenOf({1.5F, -3.1F})), kBackgroundRgb, "beside the line");
    expectColor(pixel(screenOf({2.2F, -3})), kBackgroundRgb, "past the line's end");
}

TEST_F(SdlRendererTest, AnUnchangedFrameMakesNoTextureAndOnlyChangedLabelsAreLaidOutAgain) {
    Scene& scene = show([](Scene& built) {
        Node& title = built.canvas().addChild("title");
        title.label = Label{"داشتن 5 ستاره", 64, true};
        Node& clock = built.canvas().addChild("clock");
        clock.position = {0, -200};
        clock.label = Label{"01:06:39", 56};
        built.world().addChild("badge").sprite =
            Sprite{.shape = Shape::Outline, .color = Color::rgb255(255, 200, 40), .outline = "badge"};
    });
    engine_.outlines().add("badge", {{{{0.5F, 0}, {1, 0.5F}, {0.5F, 1}, {0, 0.5F}}}, {}});
    drawFrame();
    const std::uint64_t texturesAfterFirst = renderer_->texturesCreated();
    const std::size_t layoutsAfterFirst = renderer_->labelsLaidOut();
    EXPECT_GE(texturesAfterFirst, 3U);
    EXPECT_EQ(layoutsAfterFirst, 2U);

    drawFrame();
    EXPECT_EQ(renderer_->texturesCreated(), texturesAfterFirst);
    EXPECT_EQ(renderer_->labelsLaidOut(), layoutsAfterFirst);

    // A new colour is only a tint; new text is one new layout and one new texture.
    scene.canvas().find("title")->label->color = Color::rgb255(255, 0, 0);
    drawFrame();
    EXPECT_EQ(renderer_->texturesCreated(), texturesAfterFirst);
    scene.canvas().find("clock")->label->text = "01:06:40";
    drawFrame();
    EXPECT_EQ(renderer_->texturesCreated(), texturesAfterFirst + 1);
    EXPECT_EQ(renderer_->labelsLaidOut(), layoutsAfterFirst + 1);
}

// A clipping node keeps what lies below it inside its box, nested boxes keep their overlap, and the rest of the
// tree draws as before.
TEST_F(SdlRendererTest, ClippingNodesKeepTheirChildrenInsideTheirBox) {
    const Canvas& canvas = engine_.canvas();
    show([](Scene& scene) {
        Node& window = scene.canvas().addChild("window");
        window.clipSize = Vec2{400, 400};
        Node& red = window.addChild("red");
        red.sprite = Sprite{.shape = Shape::Rect, .size = {1000, 1000}, .color = Color::rgb255(255, 0, 0)};
        Node& inner = window.addChild("inner");
        inner.position = {200, 0};
        inner.clipSize = Vec2{200, 200};
        inner.order = 1;
        Node& green = inner.addChild("green");
        green.sprite = Sprite{.shape = Shape::Rect, .size = {1000, 1000}, .color = Color::rgb255(0, 255, 0)};
        Node& after = scene.canvas().addChild("after");
        after.position = {0, -700};
        after.sprite = Sprite{.shape = Shape::Rect, .size = {100, 100}, .color = Color::rgb255(0, 0, 255)};
    });
    drawFrame();
    const auto at = [&](Vec2 point) { return pixel(canvas.canvasToScreen(point)); };
    EXPECT_EQ(at({-150, 150}).r, 255) << "inside the window";
    EXPECT_EQ(at({-260, 0}).r, kBackgroundRgb.r) << "left of the window";
    EXPECT_EQ(at({0, 260}).r, kBackgroundRgb.r) << "above it";
    EXPECT_EQ(at({150, 50}).g, 255) << "inside both boxes";
    EXPECT_EQ(at({150, 150}).g, 0) << "inside the window, outside the inner box";
    EXPECT_EQ(at({150, 150}).r, 255);
    EXPECT_EQ(at({260, 0}).g, kBackgroundRgb.g) << "inside the inner box but outside the window";
    EXPECT_EQ(at({0, -700}).b, 255) << "a later sibling draws unclipped";
}

// A dialog kept hidden on the canvas has its panel and texts made while it waits, and stays made past the caches'
// idle sweep: showing it then makes nothing new.
TEST_F(SdlRendererTest, AHiddenDialogIsMadeAheadAndShowingItMakesNothingNew) {
    Scene& scene = show([](Scene& built) {
        Node& dialog = built.canvas().addChild("dialog");
        dialog.sprite = Sprite{.shape = Shape::RoundedRect, .size = {800, 900}, .cornerRadius = 60};
        Node& title = dialog.addChild("title");
        title.label = Label{"بازی متوقف شد", 64, true};
        Node& button = dialog.addChild("button");
        button.position = {0, -200};
        button.sprite = Sprite{.shape = Shape::RoundedRect, .size = {600, 130}, .cornerRadius = 65};
        button.addChild("caption").label = Label{"ادامه", 48, true};
        dialog.setActive(false);
    });
    for (std::uint64_t frame = 0; frame <= SdlLabelTextures::kIdleFrames + 10; ++frame) drawFrame();
    EXPECT_EQ(renderer_->labelsLaidOut(), 2U) << "both texts laid out while hidden, once";
    const std::uint64_t textures = renderer_->texturesCreated();
    EXPECT_GE(textures, 4U);

    scene.canvas().find("dialog")->setActive(true);
    drawFrame();
    EXPECT_EQ(renderer_->texturesCreated(), textures);
    EXPECT_EQ(renderer_->labelsLaidOut(), 2U);
    expectColor(pixel(engine_.canvas().canvasToScreen({0, 300})), {255, 255, 255}, "the panel drawn at once");
}

TEST_F(SdlRendererTest, ToastShowsAsADarkPillWithWhiteTextNearTheBottomUntilItFades) {
    show([](Scene&) {});
    engine_.platform().toast("اتصال به اینترنت برقرار نیست");
    drawFrame();
    const float pillY = engine_.canvas().canvasToScreen({0, -engine_.canvas().area().y / 2 + 260}).y;
    int white = 0;
    int dark = 0;
    for (int x = 150; x < 390; ++x) {
        const Rgb seen = pixel({static_cast<float>(x), pillY});
        if (seen.r > 200 && seen.g > 200 && seen.b > 200) ++white;
        const bool background = std::abs(seen.r - kBackgroundRgb.r) + std::abs(seen.b - kBackgroundRgb.b) < 6;
        if (!background && seen.r < 80 && seen.g < 80 && seen.b < 80) ++dark;
    }
    EXPECT_GT(white, 10);
    EXPECT_GT(dark, 10);
    expectColor(pixel({270, pillY - 100}), kBackgroundRgb, "above the toast");

    steps_.runFor(Platform::kToastSeconds);
    drawFrame();
    expectColor(pixel({270, pillY}), kBackgroundRgb, "after the toast");
}

TEST_F(SdlRendererTest, ImageSpritesLoadPicturesAMissingOneIsReportedOnceAndAnUnnamedOneIsNone) {
    const std::filesystem::path picture = folder_ / "halves.png";
    {
        SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_Rect left{0, 0, 4, 8};
        SDL_Rect right{4, 0, 4, 8};
        SDL_FillRect(surface.get(), &left, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
        SDL_FillRect(surface.get(), &right, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
        ASSERT_EQ(IMG_SavePNG(surface.get(), picture.c_str()), 0);
    }
    LogCapture log;
    show([&](Scene& scene) {
        Node& image = scene.world().addChild("image");
        image.sprite = Sprite{Shape::Image, {2, 2}};
        image.sprite->image = picture.string();
        Node& missing = scene.world().addChild("missing");
        missing.position = {0, -3};
        missing.sprite = Sprite{Shape::Image, {1, 1}};
        missing.sprite->image = "covers/nowhere";
        // A picture without a name is none yet, shown or kept hidden (made ahead): nothing is looked up.
        scene.world().addChild("unnamed").sprite = Sprite{Shape::Image, {1, 1}};
        Node& hidden = scene.canvas().addChild("hiddenUnnamed");
        hidden.sprite = Sprite{Shape::Image, {100, 100}};
        hidden.setActive(false);
    });
    drawFrame();
    drawFrame();

    expectColor(pixel(screenOf({-0.5F, 0})), {255, 0, 0}, "left half of the picture");
    expectColor(pixel(screenOf({0.5F, 0})), {0, 0, 255}, "right half of the picture");
    expectColor(pixel(screenOf({0, -3})), kBackgroundRgb, "missing picture");
    int reports = 0;
    for (const auto& line : log.lines()) reports += line.text.find("covers/nowhere") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(log.contains("image \"\"")) << "an empty name is no picture, not a missing one";
}

// A shape drawn at one size frame after frame gets one texture of exactly that size, then draws from it unscaled;
// a shape that keeps growing goes on with the few stepped sizes.
TEST_F(SdlRendererTest, AShapeKeptAtOneSizeGetsATextureOfThatSizeOnce) {
    Scene& scene = show([](Scene& built) {
        // 2.05 units are 196.8 pixels: between the stepped sizes 192 and 200.
        built.world().addChild("circle").sprite = Sprite{Shape::Circle, {2.05F, 2.05F}, Color::white()};
    });
    drawFrame();
    const std::uint64_t stepped = renderer_->texturesCreated();
    drawFrames(SdlShapeTextures::kSettleFrames + 5);
    EXPECT_EQ(renderer_->texturesCreated(), stepped + 1);
    drawFrames(100);
    drawFrame();
    EXPECT_EQ(renderer_->texturesCreated(), stepped + 1);
    expectColor(pixel(screenOf({0, 0})), {255, 255, 255}, "circle centre");
    expectColor(pixel(screenOf({0.75F, 0.75F})), kBackgroundRgb, "outside the circle, inside its box");

    Node& circle = *scene.world().find("circle");
    const std::uint64_t settled = renderer_->texturesCreated();
    for (int frame = 0; frame < 60; ++frame) {
        circle.sprite->size += Vec2{0.002F, 0.002F};  // a fifth of a pixel a frame
        drawFrames(1);
    }
    EXPECT_LE(renderer_->texturesCreated(), settled + 2) << "only stepped sizes while it grows";
}

// A screen built ahead has its shapes (at their exact sizes) and texts made while it waits: the frame that shows it
// makes nothing, it looks as it does once settled, and nothing is made for it afterwards.
TEST_F(SdlRendererTest, AScreenBuiltAheadShowsWithEveryTextureMadeAtItsSize) {
    drawFrame();  // a renderer draws the screens before the load
    // What is asked here is that the switch waits for the looks, not how many fit in a frame of a busy machine.
    renderer_->setWaitingWarmBudget(std::chrono::seconds(10));
    engine_.screens().registerScreen("ahead", ScreenDefinition{{},
                                                               [](Scene& built) {
                                                                   // 196.8 pixels: between two stepped sizes.
                                                                   built.world().addChild("circle").sprite =
                                                                       Sprite{Shape::Circle, {2.05F, 2.05F}};
                                                                   Node& panel = built.canvas().addChild("panel");
                                                                   panel.position = {0, -250};
                                                                   panel.sprite = Sprite{.shape = Shape::RoundedRect,
                                                                                         .size = {613, 157},
                                                                                         .cornerRadius = 40};
                                                                   panel.addChild("caption").label =
                                                                       Label{"ادامه", 48, true, Color::black()};
                                                               },
                                                               true});
    engine_.screens().load("ahead");
    std::uint64_t texturesBefore = 0;
    std::size_t laidOutBefore = 0;
    int frames = 0;
    auto shown = [&] { return engine_.screens().current() != nullptr && engine_.screens().current()->name() == "ahead"; };
    while (!shown() && frames < ScreenManager::kMostFramesWaiting + 5) {
        texturesBefore = renderer_->texturesCreated();
        laidOutBefore = renderer_->labelsLaidOut();
        drawFrame();
        ++frames;
    }
    ASSERT_TRUE(shown());
    EXPECT_LT(frames, 5) << "it shows once its looks are made, not after the longest wait";
    EXPECT_EQ(renderer_->texturesCreated(), texturesBefore) << "the switch frame makes no texture";
    EXPECT_EQ(renderer_->labelsLaidOut(), laidOutBefore);
    const SdlSurfacePtr atSwitch = std::move(frame_);
    drawFrames(SdlShapeTextures::kSettleFrames + 5);
    drawFrame();
    EXPECT_EQ(renderer_->texturesCreated(), texturesBefore) << "no shape settles to another texture later";
    ASSERT_EQ(atSwitch->h, frame_->h);
    int differingRows = 0;
    for (int y = 0; y < frame_->h; ++y) {
        const auto* shownRow = static_cast<const Uint8*>(atSwitch->pixels) + y * atSwitch->pitch;
        const auto* settledRow = static_cast<const Uint8*>(frame_->pixels) + y * frame_->pitch;
        differingRows += std::equal(shownRow, shownRow + frame_->w * 4, settledRow) ? 0 : 1;
    }
    EXPECT_EQ(differingRows, 0) << "the first frame looks as the settled ones";
    expectColor(pixel(screenOf({0, 0})), {255, 255, 255}, "circle centre");
}

// An opaque rectangle over the whole window hides what was drawn before it: that is not drawn, and what comes
// after draws as usual. A translucent shade, a turned one or one cut by a clip box hides nothing.
TEST_F(SdlRendererTest, WhatAnOpaqueWindowCoverHidesIsNotDrawn) {
    const Color opaque = Color::rgb255(20, 40, 60);
    struct Case {
        const char* name;
        Color color;
        Vec2 size;
        float rotation;
        std::optional<Vec2> clip;
        bool hides;
    };
    const Case cases[] = {
        {"opaque cover", opaque, {1200, 2100}, 0, std::nullopt, true},
        {"exactly the window", opaque, {1080, 1920}, 0, std::nullopt, true},
        {"translucent shade", Color::rgb255(20, 40, 60, 0.72F), {1200, 2100}, 0, std::nullopt, false},
        // Not a window cover, yet an opaque panel over everything drawn before it.
        {"narrower than the window, over all drawn before", opaque, {1000, 2100}, 0, std::nullopt, true},
        {"turned", opaque, {2400, 2400}, 10, std::nullopt, false},
        {"cut by a clip box", opaque, {1200, 2100}, 0, Vec2{1000, 1800}, false},
    };
    const Vec2 under{-200, 300};
    const Vec2 above{200, -300};
    Scene& scene = show([&](Scene& built) {
        square(built.world(), "world", {0, 0}, Color::rgb255(255, 0, 0));
        Node& circle = built.canvas().addChild("circle");
        circle.position = under;
        circle.sprite = Sprite{Shape::Circle, {200, 200}, Color::white()};
        circle.addChild("caption").label = Label{"زیر", 40, true, Color::rgb255(0, 0, 255)};
        built.canvas().addChild("holder").addChild("cover");
        square(built.canvas(), "above", above, Color::rgb255(0, 255, 0), {100, 100});
    });
    Node& holder = *scene.canvas().find("holder");
    Node& cover = *scene.canvas().find("holder/cover");
    drawFrame();
    const std::size_t uncovered = renderer_->drawnLastFrame();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        holder.clipSize = test.clip;
        cover.rotation = test.rotation;
        cover.sprite = Sprite{Shape::Rect, test.size, test.color};
        drawFrame();
        // Hidden, only the cover and the square above it are drawn; otherwise the cover is one more.
        EXPECT_EQ(renderer_->drawnLastFrame(), test.hides ? 2U : uncovered + 1);
        const Rgb seenUnder = pixel(engine_.canvas().canvasToScreen(under + Vec2{0, 70}));
        if (test.hides) expectColor(seenUnder, {20, 40, 60}, "the cover over the circle", 0);
        if (test.color.a < 1) {
            EXPECT_GT(seenUnder.r, 60) << "the circle shows through the shade";
        }
        expectColor(pixel(engine_.canvas().canvasToScreen(above)), {0, 255, 0}, "drawn over the cover", 0);
    }
}

// A node whose box lies wholly inside the opaque area of a panel drawn after it is not drawn: inside an opaque
// rectangle, or inside the wholly covered middle of an opaque rounded one, its turned box included. A translucent,
// turned or clipped panel hides nothing, nor does a node that reaches out of the area or is drawn over the panel.
TEST_F(SdlRendererTest, WhatALaterOpaquePanelHidesIsNotDrawn) {
    const Color opaque = Color::rgb255(20, 40, 60);
    struct Case {
        const char* name;
        Vec2 at;  // the red square's centre, size and turn
        Vec2 size;
        float rotation;
        Shape panelShape;
        Color panelColor;
        float panelRotation;
        std::optional<Vec2> clip;
        int order;  // the red square's, against the panel's 0
        bool hidden;
    };
    // The panel is 600 x 600 canvas units (300 x 300 pixels) at the centre; a rounded one has 120-unit corners.
    const Case cases[] = {
        {"inside an opaque panel", {0, 0}, {200, 200}, 0, Shape::Rect, opaque, 0, std::nullopt, 0, true},
        {"partly outside it", {250, 0}, {200, 200}, 0, Shape::Rect, opaque, 0, std::nullopt, 0, false},
        {"inside a translucent panel",
         {0, 0},
         {200, 200},
         0,
         Shape::Rect,
         opaque.withAlpha(0.9F),
         0,
         std::nullopt,
         0,
         false},
        {"inside a rounded panel's middle",
         {0, 0},
         {200, 200},
         0,
         Shape::RoundedRect,
         opaque,
         0,
         std::nullopt,
         0,
         true},
        {"in a rounded panel's corner",
         {-240, 240},
         {80, 80},
         0,
         Shape::RoundedRect,
         opaque,
         0,
         std::nullopt,
         0,
         false},
        {"turned, its corners inside", {0, 0}, {300, 300}, 45, Shape::Rect, opaque, 0, std::nullopt, 0, true},
        {"turned, its corners outside", {0, 0}, {500, 500}, 45, Shape::Rect, opaque, 0, std::nullopt, 0, false},
        {"under a turned panel", {0, 0}, {200, 200}, 0, Shape::Rect, opaque, 10, std::nullopt, 0, false},
        {"under a panel cut by a clip box", {0, 0}, {200, 200}, 0, Shape::Rect, opaque, 0, Vec2{400, 400}, 0, false},
        {"drawn after the panel", {0, 0}, {200, 200}, 0, Shape::Rect, opaque, 0, std::nullopt, 1, false},
    };
    Scene& scene = show([](Scene& built) {
        built.canvas().addChild("red");
        built.canvas().addChild("holder").addChild("panel");
    });
    Node& red = *scene.canvas().find("red");
    Node& holder = *scene.canvas().find("holder");
    Node& panel = *scene.canvas().find("holder/panel");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        red.setActive(true);
        red.position = test.at;
        red.rotation = test.rotation;
        red.order = test.order;
        red.sprite = Sprite{Shape::Rect, test.size, Color::rgb255(255, 0, 0)};
        holder.clipSize = test.clip;
        panel.rotation = test.panelRotation;
        panel.sprite =
            Sprite{.shape = test.panelShape, .size = {600, 600}, .color = test.panelColor, .cornerRadius = 120};
        // A shape's middle counts once it is copied unscaled, from a texture of its exact size.
        drawFrames(SdlShapeTextures::kSettleFrames + 2);
        drawFrame();
        const std::size_t withRed = renderer_->drawnLastFrame();
        red.setActive(false);
        drawFrame();
        // Hidden, the square adds no fill or copy to the frame.
        EXPECT_EQ(withRed == renderer_->drawnLastFrame(), test.hidden) << withRed << " drawn with the square";
    }
}

// What the panel hides is left out, and the frame is the one drawing everything gives: the home page's turned
// wheel, its circle and text, under a shade and an opaque rounded face, with a button left in the face's corner
// and a card reaching out of it.
TEST_F(SdlRendererTest, LeavingOutWhatAPanelHidesKeepsEveryPixel) {
    const Color face = Color::rgb255(34, 23, 61);
    Scene& scene = show([&](Scene& built) {
        Node& canvas = built.canvas();
        for (int sector = 0; sector < 8; ++sector) {
            Node& wedge = canvas.addChild("sector" + std::to_string(sector));
            wedge.rotation = 45.0F * static_cast<float>(sector) + 10;
            wedge.sprite = Sprite{Shape::Triangle, {160, 220}, Color::rgb255(40 * sector, 200, 120)};
        }
        canvas.addChild("hub").sprite = Sprite{Shape::Circle, {120, 120}, Color::white()};
        Node& caption = canvas.addChild("caption");
        caption.position = {0, -260};
        caption.label = Label{"گردونه شانس", 48, true, Color::rgb255(255, 205, 60)};
        // In the face's top left corner, outside its middle: 15 pixels around (31, 116).
        Node& corner = canvas.addChild("corner");
        corner.position = {-478, 728};
        corner.sprite = Sprite{Shape::Circle, {30, 30}, Color::rgb255(0, 160, 255)};
        Node& card = canvas.addChild("card");
        card.position = {0, 760};
        card.sprite = Sprite{Shape::Rect, {700, 200}, Color::rgb255(255, 0, 0)};
        canvas.addChild("shade").sprite = Sprite{Shape::Rect, {1200, 2100}, Color{0.02F, 0.015F, 0.05F, 0.72F}};
        // 1000 x 1500 units: 500 x 750 pixels from (20, 105), corners of 24 pixels.
        canvas.addChild("face").sprite =
            Sprite{.shape = Shape::RoundedRect, .size = {1000, 1500}, .color = face, .cornerRadius = 48};
    });
    drawFrames(SdlShapeTextures::kSettleFrames + 2);
    drawFrame();
    const SdlSurfacePtr drawn = std::move(frame_);
    // The eight sectors, the hub and the caption are left out: without them the frame draws as much.
    const std::size_t drawnCalls = renderer_->drawnLastFrame();
    const auto showWheel = [&scene](bool shown) {
        for (int sector = 0; sector < 8; ++sector)
            scene.canvas().find("sector" + std::to_string(sector))->setActive(shown);
        scene.canvas().find("hub")->setActive(shown);
        scene.canvas().find("caption")->setActive(shown);
    };
    showWheel(false);
    drawFrame();
    EXPECT_EQ(renderer_->drawnLastFrame(), drawnCalls);
    showWheel(true);

    // Everything but the face drawn, then the face copied over it whole.
    scene.canvas().find("face")->setActive(false);
    drawFrame();
    SdlTextureFactory factory(video_->renderer());
    SdlShapeTextures shapes(factory);
    SDL_Texture* whole = shapes.shape(SdlShapeTextures::exactKeyFor(Shape::RoundedRect, 500, 750, 24, 0), 1);
    ASSERT_NE(whole, nullptr);
    SDL_Renderer* sdl = video_->renderer();
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetTextureColorMod(whole, 34, 23, 61);
    SDL_SetTextureAlphaMod(whole, 255);
    const SDL_FRect target{20, 105, 500, 750};
    SDL_RenderCopyF(sdl, whole, nullptr, &target);
    const SdlSurfacePtr everything = SdlScreenshot::read(sdl);

    ASSERT_EQ(drawn->h, everything->h);
    int differing = 0;
    for (int y = 0; y < drawn->h; ++y) {
        const auto* left = static_cast<const Uint8*>(drawn->pixels) + y * drawn->pitch;
        const auto* right = static_cast<const Uint8*>(everything->pixels) + y * everything->pitch;
        for (int x = 0; x < drawn->w * 4; ++x) differing += (x % 4 != 3 && left[x] != right[x]) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
}

// What a cover hides keeps its textures however long it stays hidden, so taking the cover away makes nothing new.
TEST_F(SdlRendererTest, WhatACoverHidesShowsAgainWithoutNewTextures) {
    Scene& scene = show([](Scene& built) {
        Node& panel = built.canvas().addChild("panel");
        panel.sprite = Sprite{.shape = Shape::RoundedRect, .size = {800, 400}, .cornerRadius = 60};
        panel.addChild("title").label = Label{"فروشگاه", 64, true, Color::rgb255(0, 0, 255)};
        built.canvas().addChild("cover").sprite = Sprite{Shape::Rect, {1200, 2100}, Color::rgb255(20, 40, 60)};
    });
    drawFrames(SdlShapeTextures::kIdleFrames + 10);
    const std::uint64_t textures = renderer_->texturesCreated();
    EXPECT_EQ(renderer_->drawnLastFrame(), 1U);

    const std::size_t layouts = renderer_->labelsLaidOut();
    scene.canvas().find("cover")->setActive(false);
    drawFrame();
    EXPECT_EQ(renderer_->labelsLaidOut(), layouts);
    EXPECT_EQ(renderer_->texturesCreated(), textures);
    expectColor(pixel(engine_.canvas().canvasToScreen({300, -150})), {255, 255, 255}, "the panel", 0);
}

// A large shape's wholly covered middle is filled and the rest copied around it: the same pixels as one copy.
TEST_F(SdlRendererTest, ALargeShapeFilledInTheMiddleMatchesOneCopyOfIt) {
    show([](Scene& built) {
        // 800 x 600 canvas units are 400 x 300 pixels, centred on the window: from (70, 330).
        built.canvas().addChild("panel").sprite = Sprite{.shape = Shape::RoundedRect,
                                                         .size = {800, 600},
                                                         .color = Color::rgb255(200, 120, 40, 0.85F),
                                                         .cornerRadius = 60};
    });
    drawFrames(SdlShapeTextures::kSettleFrames + 2);
    drawFrame();
    const SdlSurfacePtr drawn = std::move(frame_);

    SdlTextureFactory factory(video_->renderer());
    SdlShapeTextures shapes(factory);
    SDL_Texture* whole = shapes.shape(SdlShapeTextures::exactKeyFor(Shape::RoundedRect, 400, 300, 30, 0), 1);
    ASSERT_NE(whole, nullptr);
    SDL_Renderer* sdl = video_->renderer();
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, kBackgroundRgb.r, kBackgroundRgb.g, kBackgroundRgb.b, 255);
    SDL_RenderClear(sdl);
    SDL_SetTextureColorMod(whole, 200, 120, 40);
    SDL_SetTextureAlphaMod(whole, 217);
    const SDL_FRect target{70, 330, 400, 300};
    SDL_RenderCopyF(sdl, whole, nullptr, &target);
    const SdlSurfacePtr copied = SdlScreenshot::read(sdl);

    ASSERT_EQ(drawn->h, copied->h);
    int differing = 0;
    for (int y = 0; y < drawn->h; ++y) {
        const auto* left = static_cast<const Uint8*>(drawn->pixels) + y * drawn->pitch;
        const auto* right = static_cast<const Uint8*>(copied->pixels) + y * copied->pitch;
        for (int x = 0; x < drawn->w * 4; ++x) differing += (x % 4 != 3 && left[x] != right[x]) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(renderer_->drawnLastFrame(), 1U) << "drawn in pieces";
}

// A large translucent fill (a dialog's shade) is blended from copies of an opaque tile of its colour: the same
// pixels as the renderer's own blended fill within a step of rounding, its edges where the fill's are, and the
// small fills left to the renderer.
TEST_F(SdlRendererTest, ALargeTranslucentFillBlendsAsTheRenderersFillDoes) {
    const Color shade = Color::rgb255(20, 10, 60, 0.72F);
    show([&](Scene& built) {
        square(built.canvas(), "under", {-100, 50}, Color::rgb255(230, 200, 30), {500, 700});
        // 701 x 901 canvas units: 350.5 x 450.5 pixels from (95, 255) on the 540 x 960 window, part of a pixel over.
        square(built.canvas(), "shade", {1, 0}, shade, {701, 901}).order = 1;
        square(built.canvas(), "small", {0, 0}, Color::rgb255(255, 255, 255, 0.5F), {40, 40}).order = 2;
    });
    drawFrame();
    const SdlSurfacePtr drawn = std::move(frame_);
    const std::uint64_t texturesAfterFirst = renderer_->texturesCreated();
    drawFrame();
    EXPECT_EQ(renderer_->texturesCreated(), texturesAfterFirst) << "the tile is kept";

    SDL_Renderer* sdl = video_->renderer();
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, kBackgroundRgb.r, kBackgroundRgb.g, kBackgroundRgb.b, 255);
    SDL_RenderClear(sdl);
    SDL_SetRenderDrawColor(sdl, 230, 200, 30, 255);
    const SDL_FRect under{95, 280, 250, 350};
    SDL_RenderFillRectF(sdl, &under);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, 20, 10, 60, 184);
    const SDL_FRect shaded{95, 255, 350.5F, 450.5F};
    SDL_RenderFillRectF(sdl, &shaded);
    SDL_SetRenderDrawColor(sdl, 255, 255, 255, 128);
    const SDL_FRect small{260, 470, 20, 20};
    SDL_RenderFillRectF(sdl, &small);
    const SdlSurfacePtr filled = SdlScreenshot::read(sdl);

    ASSERT_EQ(drawn->h, filled->h);
    int worst = 0;
    for (int y = 0; y < drawn->h; ++y) {
        const auto* left = static_cast<const Uint8*>(drawn->pixels) + y * drawn->pitch;
        const auto* right = static_cast<const Uint8*>(filled->pixels) + y * filled->pitch;
        for (int x = 0; x < drawn->w * 4; ++x) {
            if (x % 4 != 3) worst = std::max(worst, std::abs(left[x] - right[x]));
        }
    }
    EXPECT_LE(worst, 1);
}

// A turned triangle (a wheel's sector) keeps to turned copies while it turns, making no texture a frame; at rest it
// gets one raster of its own, made already turned in its colour, that shows the same pixels as the copy but for
// its soft edges.
TEST_F(SdlRendererTest, ATurningShapeMakesNoTextureAFrameAndOneAtRestGetsItsOwnTurnedRaster) {
    Node* wedge = nullptr;
    show([&](Scene& built) {
        wedge = &built.canvas().addChild("wedge");
        wedge->sprite = Sprite{.shape = Shape::Triangle, .size = {300, 500}, .color = Color::rgb255(220, 60, 40)};
        wedge->rotation = 30;
    });
    drawFrames(SdlShapeTextures::kSettleFrames + 2);
    const std::uint64_t settled = renderer_->texturesCreated();
    for (int turn = 0; turn < 20; ++turn) {
        wedge->rotation += 0.5F;
        drawFrame();
    }
    EXPECT_EQ(renderer_->texturesCreated(), settled) << "turning, it is copied turned";
    const SdlSurfacePtr copied = std::move(frame_);

    drawFrames(1);
    drawFrame();
    EXPECT_EQ(renderer_->texturesCreated(), settled + 1) << "at rest, one turned raster";
    drawFrames(10);
    EXPECT_EQ(renderer_->texturesCreated(), settled + 1);
    const SdlSurfacePtr rastered = std::move(frame_);
    int differing = 0;
    int covered = 0;
    for (int y = 0; y < rastered->h; ++y) {
        const auto* left = static_cast<const Uint8*>(rastered->pixels) + y * rastered->pitch;
        const auto* right = static_cast<const Uint8*>(copied->pixels) + y * copied->pitch;
        for (int x = 0; x < rastered->w; ++x) {
            covered += left[x * 4] != kBackgroundRgb.r ? 1 : 0;
            bool far = false;
            for (int channel = 0; channel < 3; ++channel) {
                far = far || std::abs(left[x * 4 + channel] - right[x * 4 + channel]) > 24;
            }
            differing += far ? 1 : 0;
        }
    }
    // 150 x 250 pixels of triangle, about 18750 covered: the two may differ along its 670 pixels of edge, a pixel or
    // two deep (the copy samples the nearest texel), but a sector misplaced or turned a degree the wrong way differs
    // over thousands.
    EXPECT_GT(covered, 15000);
    EXPECT_LT(differing, 1400);
}

}  // namespace
}  // namespace beatfall
