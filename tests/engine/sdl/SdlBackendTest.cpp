/*
 * Runs the engine through the SDL backend and judges it from outside, by exit code, printed
 * errors, frame count and the screenshot it writes. The tests set up an engine on a temporary
 * folder, choose a video driver through scoped environment variables, call run() and then read the
 * results; the demo test launches the game program instead. Screenshots are checked by sampling
 * single pixels or by reducing a band of rows to the extent and brightest colour of what was drawn
 * there. The failure tests capture stderr around run() alone.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlScreenshot.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::TempDir;

// Sets an environment variable (or removes it) for one test and puts the old value back.
class ScopedEnvironment {
public:
    // A null value removes the variable. The old value is copied because setenv may invalidate the
    // pointer getenv returned, and old_ stays empty if the variable was not set, which differs
    // from being set to an empty string.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Several of these in one scope unwind in reverse order, so even two for the same name would
    // end at the first value.
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    // A copy would restore the same variable a second time.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Data goes below the test's own folder, so tests do not share it. Callers declare the folder
// before the engine, so it is destroyed after it.
EngineOptions engineOptions(const TempDir& folder) {
    EngineOptions options;
    options.paths.dataDir = folder / "data";
    options.paths.assetsDir = Paths::defaultAssetsDir();
    return options;
}

using testing::keepForViewing;
using testing::Rgb;

// A screenshot read back from disk, with a test for the renderer's background colour.
class Picture : public testing::Picture {
public:
    using testing::Picture::Picture;
    // Colours are floats from 0 to 1 and pixels are bytes, so each channel is scaled by 255 and
    // may differ by 2 levels.
    bool isBackground(int x, int y) const {
        const Rgb seen = at(x, y);
        const Color background = SdlRenderer::kBackground;
        return std::abs(seen.r - static_cast<int>(std::lround(background.r * 255))) <= 2 &&
               std::abs(seen.g - static_cast<int>(std::lround(background.g * 255))) <= 2 &&
               std::abs(seen.b - static_cast<int>(std::lround(background.b * 255))) <= 2;
    }
};

// The columns of a band of rows where something other than the background was drawn.
struct Ink {
    // The starting left edge lies beyond the width of the pictures used here and the right edge
    // before column 0, so the first drawn pixel sets both. A right edge still at -1 means nothing
    // was found, and left is then meaningless.
    int left = 1 << 20;
    int right = -1;
    Rgb brightest{0, 0, 0};
    bool any() const { return right >= 0; }
};

// Looks at rows from top up to but not including bottom, clamped to the picture, over its full
// width. The brightest pixel stands for the text's colour because the soft edges of glyphs blend
// towards the dark background.
Ink inkInRows(const Picture& picture, int top, int bottom) {
    Ink ink;
    // Starting below zero lets even a pure black pixel, whose sum is 0, be recorded.
    int brightness = -1;
    for (int y = std::max(0, top); y < std::min(picture.height(), bottom); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.isBackground(x, y)) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            const Rgb seen = picture.at(x, y);
            if (seen.r + seen.g + seen.b > brightness) {
                brightness = seen.r + seen.g + seen.b;
                ink.brightest = seen;
            }
        }
    }
    return ink;
}

TEST(SdlBackendTest, TextScreenshotDrawsEachLabelOnItsSideOfTheAnchor) {
    TempDir folder;
    Engine engine(engineOptions(folder));
    // Canvas units are half a pixel on the 540×960 window; each label has a row of its own.
    struct Case {
        const char* text;
        TextAlign align;
        Vec2 canvas;
        Color color;
    };
    const Case cases[] = {
        {"داشتن 5 ستاره", TextAlign::Right, {400, 600}, Color::rgb255(255, 90, 90)},
        {"01:06:39", TextAlign::Left, {-400, 300}, Color::rgb255(90, 255, 90)},
        {"۱ قلب رایگان", TextAlign::Center, {0, 0}, Color::rgb255(90, 160, 255)},
    };
    // The builder captures cases by reference, so it must not run after this test's body has
    // ended.
    engine.screens().registerScreen(
        "text", ScreenDefinition{{}, [&](Scene& scene) {
                                     for (const Case& item : cases) {
                                         Node& node = scene.canvas().addChild(item.text);
                                         node.position = item.canvas;
                                         node.label = Label{item.text, 64, false, item.color, item.align};
                                     }
                                 }});
    engine.screens().load("text");
    SdlBackendOptions options;
    options.screenshotFile = folder / "text.png";
    options.screenshotAt = 0.5;
    options.renderDrivers = {"software"};
    // Declared before the backend, so the driver setting is put back only after the backend is
    // gone.
    ScopedEnvironment offscreen("SDL_VIDEODRIVER", "offscreen");
    SdlBackend backend(engine, options);

    ASSERT_EQ(backend.run(), 0);
    // Fixed steps: exactly 30 frames of 1/60 s, whatever the machine's speed.
    EXPECT_EQ(backend.framesRun(), 30U);
    EXPECT_NEAR(engine.time().gameTime(), 0.5, 1e-9);

    keepForViewing(*options.screenshotFile);
    Picture picture(*options.screenshotFile);
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), 540);
    ASSERT_EQ(picture.height(), 960);
    for (const Case& item : cases) {
        SCOPED_TRACE(item.text);
        // The canvas has its origin at the window's centre with y upwards, while picture rows
        // count downwards. The first label at (400, 600) is therefore anchored at pixel (470,
        // 180).
        const Vec2 anchor{270 + item.canvas.x * 0.5F, 480 - item.canvas.y * 0.5F};
        // The anchors fall on rows 180, 330 and 480, so bands of 32 rows either way do not
        // overlap.
        const Ink ink = inkInRows(picture, static_cast<int>(anchor.y) - 32, static_cast<int>(anchor.y) + 32);
        ASSERT_TRUE(ink.any());
        EXPECT_GT(ink.right - ink.left, 60);  // a few words at 32 px, not a speck
        const auto x = static_cast<int>(anchor.x);
        // The alignment edge sits on the anchor, give or take a glyph's side bearing.
        switch (item.align) {
            // A right-aligned label ends at its anchor, here column 470, and the left-aligned one
            // starts at column 70.
            case TextAlign::Right: EXPECT_NEAR(ink.right, x, 5); break;
            case TextAlign::Left: EXPECT_NEAR(ink.left, x, 5); break;
            case TextAlign::Center: EXPECT_NEAR((ink.left + ink.right) / 2, x, 4); break;
        }
        // Tinted with the label's own colour.
        EXPECT_NEAR(ink.brightest.r, static_cast<int>(std::lround(item.color.r * 255)), 12);
        EXPECT_NEAR(ink.brightest.g, static_cast<int>(std::lround(item.color.g * 255)), 12);
        EXPECT_NEAR(ink.brightest.b, static_cast<int>(std::lround(item.color.b * 255)), 12);
    }
    // Nothing was drawn between the rows.
    EXPECT_FALSE(inkInRows(picture, 220, 300).any());
}

TEST(SdlBackendTest, DemoScreenshotFromTheGameProgram) {
    ASSERT_TRUE(std::filesystem::exists(testing::gameProgram())) << "build the beatfall target first";
    TempDir folder;
    const std::filesystem::path shot = folder / "demo.png";
    ASSERT_EQ(testing::runGameOffscreen("--data-dir '" + (folder / "data").string() + "' --screenshot '" +
                                        shot.string() + "' --demo --at 1"),
              0);

    keepForViewing(shot);
    Picture picture(shot);
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), 540);
    ASSERT_EQ(picture.height(), 960);
    // The demo's four lane circles at world y 1.5, x -2.1 + 1.4 i; 96 pixels a world unit.
    const Rgb lanes[] = {{0, 216, 255}, {0, 255, 150}, {255, 240, 0}, {255, 88, 0}};
    for (int i = 0; i < 4; ++i) {
        // Samples each circle's centre. Lane 0 is at 270 - 2.1 * 96 = 68.4, so column 68, and lane
        // 3 at column 471; the row is 480 - 1.5 * 96 = 336.
        const Rgb seen = picture.at(static_cast<int>(270 + (-2.1F + 1.4F * static_cast<float>(i)) * 96), 480 - 144);
        EXPECT_NEAR(seen.r, lanes[i].r, 3) << "lane " << i;
        EXPECT_NEAR(seen.g, lanes[i].g, 3) << "lane " << i;
        EXPECT_NEAR(seen.b, lanes[i].b, 3) << "lane " << i;
    }
    // The white title near the top and the icon row near the bottom.
    EXPECT_GT(inkInRows(picture, 70, 130).brightest.r, 240);
    // World y -4 is row 480 + 384 = 864, and the band takes 20 rows on either side of it.
    EXPECT_TRUE(inkInRows(picture, 480 + 4 * 96 - 20, 480 + 4 * 96 + 20).any());
}

TEST(SdlBackendTest, WithoutADisplayRunSaysSoInOneLineAndFails) {
    TempDir folder;
    Engine engine(engineOptions(folder));
    // All three variables are removed so that neither the desktop session running the tests nor a
    // forced driver gives SDL a display.
    ScopedEnvironment noX("DISPLAY", nullptr);
    ScopedEnvironment noWayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnvironment noDriver("SDL_VIDEODRIVER", nullptr);
    SdlBackend backend(engine, SdlBackendOptions{});

    ::testing::internal::CaptureStderr();
    const int result = backend.run();
    const std::string printed = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(result, 0);
    // Counting line ends proves the message is a single line, finished by a newline.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_NE(printed.find("no display"), std::string::npos) << printed;
    EXPECT_NE(printed.find("--headless"), std::string::npos) << printed;
    // The run fails before its first frame.
    EXPECT_EQ(backend.framesRun(), 0U);
}

TEST(SdlBackendTest, ScreenshotThatCannotBeWrittenFailsWithTheFileNamed) {
    TempDir folder;
    Engine engine(engineOptions(folder));
    const std::filesystem::path blocked = folder / "file";
    // An ordinary file stands where the screenshot's folder would have to be. That makes the write
    // fail whatever the user's rights, which a read-only folder would not do for root.
    std::FILE* file = std::fopen(blocked.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    SdlBackendOptions options;
    options.screenshotFile = blocked / "shot.png";  // under a file, not a folder
    // A screenshot due at time 0 is taken on the first frame, so a single frame is expected below.
    options.screenshotAt = 0;
    options.renderDrivers = {"software"};
    ScopedEnvironment offscreen("SDL_VIDEODRIVER", "offscreen");
    SdlBackend backend(engine, options);

    ::testing::internal::CaptureStderr();
    const int result = backend.run();
    const std::string printed = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(result, 0);
    EXPECT_NE(printed.find("shot.png"), std::string::npos) << printed;
    // Unlike the run without a display, this one gets as far as a frame and fails on the file.
    EXPECT_EQ(backend.framesRun(), 1U);
}

}  // namespace
}  // namespace beatfall
