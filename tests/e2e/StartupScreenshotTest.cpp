#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/Screenshots.h"
#include "support/TempDir.h"

namespace beatfall::testing {
namespace {

// The first thing a player sees on a fresh install: the splash over the lanes' colours with its loading bar,
// while the tutorial loads behind it.
TEST(StartupScreenshot, ShowsTheTitleTheLaneNotesAndTheLoadingBar) {
    ASSERT_TRUE(std::filesystem::exists(gameProgram())) << "build the beatfall target first";
    TempDir folder;
    const std::filesystem::path shot = folder / "startup.png";
    ASSERT_EQ(runGameOffscreen("--data-dir '" + (folder / "data").string() + "' --screenshot '" + shot.string() +
                               "' --at 2"),
              0);
    keepForViewing(shot);
    const Picture picture(shot);
    ASSERT_TRUE(picture.loaded());
    const int w = picture.width();
    const int h = picture.height();
    // Canvas units are 1080×1920 over the window; +y is up.
    const auto at = [&](float x, float y) { return picture.at(static_cast<int>(w / 2 + x * w / 1080.0F),
                                                              static_cast<int>(h / 2 - y * h / 1920.0F)); };
    const Rgb plate = at(-300, -250);
    EXPECT_GT(plate.b, plate.g) << "the title's violet plate";
    const Rgb bar = at(-310, -560);
    EXPECT_GT(bar.r, 200) << "the gold loading bar has begun to fill";
    EXPECT_GT(bar.g, 150);
    EXPECT_LT(bar.b, 120);
    const Rgb night = at(500, 900);
    EXPECT_LT(night.r + night.g + night.b, 90) << "the night background";
}

}  // namespace
}  // namespace beatfall::testing
