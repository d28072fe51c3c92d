// A window resized under the play, in the SDL window: SDL's own resize and its events lay the screen out again, the
// field scaled to fit and centred, every lane inside the window however narrow it gets.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "app/AutoPlayer.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlBackend.h"
#include "game/EngineBindings.h"
#include "level/CameraScript.h"
#include "level/SizeUtils.h"
#include "screens/PlayScreenLayout.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"

namespace beatfall::testing {
namespace {

// Lane colours by lane number counted from the right.
constexpr std::array<Rgb, 6> kLaneColors{
    {{0, 216, 255}, {0, 255, 150}, {255, 240, 0}, {255, 88, 0}, {255, 38, 240}, {0, 23, 255}}};

struct ResizeCase {
    const char* name;
    int width;
    int height;
};

class WindowResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(WindowResize, LaysThePlayOutAgainCentredWithEveryLaneInside) {
    const ResizeCase& resize = GetParam();
    TempDir folder;
    EngineOptions options;
    options.paths.dataDir = folder / "data";
    options.paths.assetsDir = Paths::defaultAssetsDir();
    Engine engine(options);
    EngineBindings bindings(engine);
    MusicItem level;
    for (int moment = 3000; moment <= 20000; moment += 500) level.beatList.push_back(moment);
    level.endTime = 21000;
    CameraScript::setMusicData(level, "", 30000, AutoPlayer::silentClipFor(level), false, Difficulty::medium());
    registerPlayScreen(engine);
    engine.screens().load(PlayScreenLayout::kScreenName);
    SdlBackendOptions window;  // opens 540 × 960, the field 9:16
    window.resizeAt = SdlBackendOptions::Resize{0.5, resize.width, resize.height};
    const std::filesystem::path shot = folder / (std::string("resized-") + resize.name + ".png");
    ASSERT_TRUE(shootEngine(engine, shot, 1.5, window));

    const Picture picture(shot);
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), resize.width);
    ASSERT_EQ(picture.height(), resize.height);
    const Camera& camera = engine.camera();
    // The field (10 world units high, 9:16) fills the window's height or width, whichever is tighter, centred.
    const float scale = std::min(resize.height / 10.0F, resize.width / (10.0F * 9 / 16));
    const Vec2 centre = camera.worldToScreen({0, 0});
    EXPECT_NEAR(centre.x, resize.width / 2.0F, 1.0F);
    EXPECT_NEAR(centre.y, resize.height / 2.0F, 1.0F);
    EXPECT_NEAR(camera.worldToScreen({1, 0}).x - centre.x, scale, 0.01F * scale);

    const FieldGeometry geometry = SizeUtils::geometry();
    ASSERT_EQ(geometry.laneCount(), 6);
    for (int lane = 1; lane <= geometry.laneCount(); ++lane) {
        SCOPED_TRACE(lane);
        const Rect area = geometry.buttonArea(lane);
        const Vec2 left = camera.worldToScreen({area.left(), area.top()});
        const Vec2 right = camera.worldToScreen({area.right(), area.top()});
        EXPECT_GE(left.x, -0.5F);
        EXPECT_LE(right.x, resize.width + 0.5F);
        // Its lit top edge shows in its colour in the picture, a few pixels thick at any scale.
        const Rgb wanted = kLaneColors[static_cast<std::size_t>(lane - 1)];
        bool shown = false;
        for (int y = static_cast<int>(left.y); y <= static_cast<int>(left.y + 0.05F * scale); ++y) {
            shown = shown || near(picture.at(static_cast<int>((left.x + right.x) / 2), y), wanted, 8);
        }
        EXPECT_TRUE(shown) << "lane " << lane << " is not lit in its colour at its top edge";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowResize,
                         ::testing::Values(ResizeCase{"narrow", 300, 960}, ResizeCase{"landscape", 1280, 540},
                                           ResizeCase{"taller", 540, 1200}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace beatfall::testing
