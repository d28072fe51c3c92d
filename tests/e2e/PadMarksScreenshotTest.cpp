// What the player's settings add to the play screen, and the play screen in windows of other shapes: screenshots
// taken by the game program on a data folder whose store holds the settings.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Settings.h"
#include "engine/storage/PreferenceStore.h"
#include "game/PlayerSettings.h"
#include "support/FileText.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::Picture;
using testing::Rgb;

int brightness(Rgb color) { return color.r + color.g + color.b; }

// The game's picture of a run, after the store of its data folder was given these settings.
Picture shootWith(const testing::TempDir& folder, const std::string& name, const std::string& arguments,
                  const std::function<void(PlayerSettings&)>& set = {}) {
    if (set) {
        PreferenceStore store(folder / "data");
        Settings build;
        PlayerSettings settings(store, build, true);
        set(settings);
    }
    return Picture(testing::shootGame(folder.path(), name, arguments));
}

// How many pixels of a row band are close to white: text drawn there.
int whitePixels(const Picture& picture, int left, int right, int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) count += brightness(picture.at(x, y)) > 660 ? 1 : 0;
    }
    return count;
}

TEST(PadMarksScreenshot, EachPadShowsItsKeyOnTheDesktop) {
    testing::TempDir folder;
    const Picture picture = shootWith(folder, "pad-keys", "autoplay --difficulty 1 --player none --at 2");
    ASSERT_TRUE(picture.loaded());
    // Four lanes on 540 pixels; the labels sit 1.1 world units (106 pixels) above the bottom edge.
    for (int lane = 0; lane < 4; ++lane) {
        const int centre = 540 * (2 * lane + 1) / 8;
        EXPECT_GT(whitePixels(picture, centre - 30, centre + 30, 960 - 135, 960 - 80), 40) << "lane " << lane;
    }
    testing::TempDir off;
    const Picture plain = shootWith(off, "pad-keys-off", "autoplay --difficulty 1 --player none --at 2",
                                    [](PlayerSettings& settings) { settings.setKeyLabels(false); });
    ASSERT_TRUE(plain.loaded());
    EXPECT_LT(whitePixels(plain, 540 / 8 - 30, 540 / 8 + 30, 960 - 135, 960 - 80), 5) << "labels turned off";
}

// A steady chart, a note every 0.4 s from 2 s on, for pictures of a play in full flow.
std::string steadyChart(const testing::TempDir& folder) {
    std::string beats;
    for (int moment = 2000; moment <= 12000; moment += 400) beats += (beats.empty() ? "" : ",") + std::to_string(moment);
    const auto file = folder / "steady.json";
    testing::writeFile(file, R"({"beatList":[)" + beats + R"(],"endTime":13000,"id":78,"title":"steady"})");
    return "'" + file.string() + "'";
}

TEST(PadMarksScreenshot, TheHitTimingBarMarksTheLastHits) {
    testing::TempDir folder;
    const Picture picture =
        shootWith(folder, "hit-timing-bar",
                  "autoplay --level " + steadyChart(folder) + " --difficulty 1 --player perfect --at 9",
                  [](PlayerSettings& settings) { settings.setTimingBar(true); });
    ASSERT_TRUE(picture.loaded());
    // The bar lies 0.2 world units above the bottom: its marks are green (on time) for a perfect player.
    int green = 0;
    for (int y = 960 - 26; y < 960 - 12; ++y) {
        for (int x = 100; x < 440; ++x) {
            const Rgb seen = picture.at(x, y);
            green += (seen.g > 180 && seen.r < 80) ? 1 : 0;
        }
    }
    EXPECT_GT(green, 20) << "marks of on-time hits";
}

TEST(PadMarksScreenshot, SixLanesAreToldApartByTheirShapes) {
    testing::TempDir folder;
    const Picture picture =
        shootWith(folder, "lane-shapes-6",
                  "autoplay --level " + steadyChart(folder) + " --difficulty 2 --player perfect --at 4.6",
                  [](PlayerSettings& settings) { settings.setLaneShapes(true); });
    ASSERT_TRUE(picture.loaded());
    // Each pad's shape in its lane's colour, at world height -1.75: 3.25 units (312 pixels) above the bottom.
    const Rgb padColours[] = {{0, 23, 255}, {255, 38, 240}, {255, 88, 0}, {255, 240, 0}, {0, 255, 150}, {0, 216, 255}};
    for (int lane = 0; lane < 6; ++lane) {
        const int centre = 540 * (2 * lane + 1) / 12;
        EXPECT_TRUE(testing::near(picture.at(centre, 960 - 312), padColours[lane], 40)) << "lane " << lane;
    }
}

TEST(PadMarksScreenshot, ALandscapeWindowShowsTheFieldCentredOverOneBackground) {
    testing::TempDir folder;
    const Picture picture =
        shootWith(folder, "landscape", "autoplay --difficulty 2 --player perfect --at 6 --window 1920x1080");
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), 1920);
    // The field is 608 pixels wide in the middle (656 to 1264); beside it the play's sky goes on to the window's
    // edges, one colour at each height from the field's edge outwards, and not a band of another colour.
    auto gap = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
    for (int y : {100, 400, 600}) {
        EXPECT_LT(gap(picture.at(20, y), picture.at(640, y)), 6) << "left of the field, height " << y;
        EXPECT_LT(gap(picture.at(1900, y), picture.at(1280, y)), 6) << "right of the field, height " << y;
    }
    // The lane pads stay inside the field: the far sides show no lane colour at the bottom.
    EXPECT_LT(brightness(picture.at(100, 1000)), 120);
    EXPECT_GT(brightness(picture.at(910, 1000)), 60) << "a pad in the middle";
}

TEST(PadMarksScreenshot, ANarrowWindowKeepsEveryLane) {
    testing::TempDir folder;
    const Picture picture = shootWith(folder, "narrow", "autoplay --difficulty 2 --player none --at 2 --window 360x960");
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), 360);
    // Narrower than any phone: the field keeps the narrowest phone's shape (9:22, 880 pixels high, centred), and
    // six pads across its 360 pixels, each in its lane's colour just below its top edge.
    const int lipY = 40 + 880 - 4 * 88 + 4;
    for (int lane = 0; lane < 6; ++lane) {
        const int centre = 360 * (2 * lane + 1) / 12;
        EXPECT_GT(brightness(picture.at(centre, lipY)), 200) << "lane " << lane;
    }
}

}  // namespace
}  // namespace beatfall
