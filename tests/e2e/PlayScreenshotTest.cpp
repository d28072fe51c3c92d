// The play screen as the player sees it: screenshots taken by the game program itself under SDL's offscreen
// driver, read back from the PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "game/ConfigData.h"
#include "level/rules/Difficulty.h"
#include "level/rules/FieldGeometry.h"
#include "support/FileText.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::Picture;
using testing::Rgb;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kPixelsPerUnit = kHeight / 10.0F;
// Just below the top edge of the lane buttons, which fill the bottom 4 world units.
constexpr int kButtonLipY = kHeight - static_cast<int>(4 * kPixelsPerUnit) + 4;

// Lane colours by lane number counted from the right.
constexpr std::array<Rgb, 6> kLaneColors{
    {{0, 216, 255}, {0, 255, 150}, {255, 240, 0}, {255, 88, 0}, {255, 38, 240}, {0, 23, 255}}};

int brightness(Rgb color) { return color.r + color.g + color.b; }

// The tutorial plays on the easy field's four lanes.
constexpr Difficulty kTutorialField = Difficulty::easy();

// The x of lane i (from the left) of a difficulty's field on a 9:16 screen, in pixels.
int laneCentreX(Difficulty difficulty, int index) {
    const FieldGeometry field({kWidth / kPixelsPerUnit, kHeight / kPixelsPerUnit}, difficulty);
    const float x = field.laneCenters().at(static_cast<std::size_t>(index));
    return static_cast<int>(kWidth / 2.0F + x * kPixelsPerUnit);
}

Picture shoot(const testing::TempDir& folder, const std::string& name, const std::string& arguments) {
    return Picture(testing::shootGame(folder.path(), name, arguments));
}

TEST(PlayScreenshotTest, EachDifficultyShowsItsLaneButtonsInTheLaneColours) {
    ASSERT_TRUE(std::filesystem::exists(testing::gameProgram())) << "build the beatfall target first";
    struct Case {
        int difficulty;
        int lanes;
    };
    for (const Case& c : {Case{1, 4}, Case{2, 6}, Case{3, 5}}) {
        testing::TempDir folder;
        Picture picture = shoot(folder, "lanes" + std::to_string(c.difficulty),
                                "autoplay --difficulty " + std::to_string(c.difficulty) + " --at 2");
        ASSERT_TRUE(picture.loaded());
        ASSERT_EQ(picture.width(), kWidth);
        for (int index = 0; index < c.lanes; ++index) {
            const Rgb expected = kLaneColors[static_cast<std::size_t>(c.lanes - 1 - index)];
            const Rgb seen = picture.at(laneCentreX(Difficulty(c.difficulty), index), kButtonLipY);
            EXPECT_NEAR(seen.r, expected.r, 6) << "difficulty " << c.difficulty << " lane " << index;
            EXPECT_NEAR(seen.g, expected.g, 6) << "difficulty " << c.difficulty << " lane " << index;
            EXPECT_NEAR(seen.b, expected.b, 6) << "difficulty " << c.difficulty << " lane " << index;
        }
    }
}

// The first tutorial hint holds its circle on the rightmost pad: that pad stays lit, the others are darkened, and
// the circle does not hide the pad's key.
TEST(PlayScreenshotTest, TheFirstTutorialHintLeavesOnlyTheRightmostButtonLit) {
    ASSERT_TRUE(std::filesystem::exists(testing::gameProgram())) << "build the beatfall target first";
    testing::TempDir folder;
    // Nobody taps, so the tutorial stops on its first tap note with the hint on screen.
    Picture picture = shoot(folder, "tutorial-hint", "autoplay --player none --at 11");
    ASSERT_TRUE(picture.loaded());
    const int y = kButtonLipY + 40;
    const int lit = brightness(picture.at(laneCentreX(kTutorialField, 3), y));
    for (int index = 0; index < 3; ++index) {
        EXPECT_GT(lit, 2 * brightness(picture.at(laneCentreX(kTutorialField, index), y)) + 30)
            << "lane " << index << " is darkened";
    }
    int whiteText = 0;
    for (int row = 280; row < 420; ++row) {
        for (int x = 40; x < kWidth - 40; ++x) whiteText += brightness(picture.at(x, row)) > 720 ? 1 : 0;
    }
    EXPECT_GT(whiteText, 1000) << "the hint's text is written in white over the dark overlay";
    // The circle the hint holds on the lit pad stands over the pad's key: the key is written dark on the circle.
    const int keyY = kHeight / 2 + static_cast<int>(3.9F * kPixelsPerUnit);
    int keyStrokes = 0;
    for (int row = keyY - 12; row < keyY + 12; ++row) {
        for (int x = laneCentreX(kTutorialField, 3) - 12; x < laneCentreX(kTutorialField, 3) + 12; ++x) {
            keyStrokes += brightness(picture.at(x, row)) < 300 ? 1 : 0;
        }
    }
    EXPECT_GT(keyStrokes, 40) << "the key the hint asks for shows on its circle";
}

// In a window narrower than the field's narrowest shape (9:22) the field fits the width and the night sky fills
// the rest: the circles falling into the field from above, and out of it below the pads, are cut at its edges.
TEST(PlayScreenshotTest, InAVeryNarrowWindowTheCirclesStayInsideTheField) {
    testing::TempDir folder;
    std::string beats;
    for (int moment = 1500; moment <= 9000; moment += 250) beats += (beats.empty() ? "" : ",") + std::to_string(moment);
    testing::writeFile(folder / "level.json",
                       R"({"beatList":[)" + beats + R"(],"endTime":12000,"id":77,"title":"fixture"})");
    const Picture picture = shoot(folder, "narrow-circles",
                                  "--window 300x960 autoplay --level '" + (folder / "level.json").string() +
                                      "' --difficulty 2 --player none --at 3.2");
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), 300);
    const int fieldHeight = 300 * 22 / 9;
    const int fieldTop = (picture.height() - fieldHeight) / 2;
    const int fieldBottom = fieldTop + fieldHeight;
    auto brightOutside = [&](int fromRow, int toRow) {
        int bright = 0;
        for (int y = fromRow; y < toRow; ++y) {
            for (int x = 0; x < picture.width(); ++x) bright += brightness(picture.at(x, y)) > 150 ? 1 : 0;
        }
        return bright;
    };
    EXPECT_EQ(brightOutside(0, fieldTop - 2), 0) << "nothing falls above the field";
    EXPECT_EQ(brightOutside(fieldBottom + 2, picture.height()), 0) << "nothing falls below the field";
    EXPECT_GT(brightOutside(fieldTop, fieldBottom), 2000) << "the circles fall inside it";
}

// The play and its failure dialog in a portrait phone's window and in a landscape desktop window: the pause button
// at the top right of the field over the running play, and the failure dialog with its coins button.
class PlayInWindows : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PlayInWindows, ThePlayShowsItsPauseButtonAndAFailureItsDialog) {
    const auto [width, height] = GetParam();
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    testing::TempDir folder;
    testing::writeFile(folder / "level.json",
                       R"({"beatList":[2000,2400,2800,3300,3700,4100],"endTime":9600,"id":77,"title":"fixture"})");
    const std::string level = "--level '" + (folder / "level.json").string() + "' --difficulty 1";
    // Canvas units to window pixels: the 1080 × 1920 canvas fits the window, centred.
    const float scale = std::min(width / 1080.0F, height / 1920.0F);
    auto at = [&](float x, float yFromTop) {
        return std::pair<int, int>{static_cast<int>(width / 2.0F + x * scale),
                                   static_cast<int>(height / 2.0F - (960 - yFromTop) * scale)};
    };

    const Picture play =
        shoot(folder, "play-" + size, "--window " + size + " autoplay " + level + " --player perfect --at 3");
    ASSERT_TRUE(play.loaded());
    ASSERT_EQ(play.width(), width);
    const auto [pauseX, pauseY] = at(420, 340);
    int bars = 0;
    const int reach = static_cast<int>(30 * scale);
    for (int y = pauseY - reach; y <= pauseY + reach; ++y) {
        for (int x = pauseX - reach; x <= pauseX + reach; ++x) bars += brightness(play.at(x, y)) > 720 ? 1 : 0;
    }
    EXPECT_GT(bars, static_cast<int>(500 * scale * scale)) << "the pause button's two white bars";

    const Picture failure =
        shoot(folder, "failure-" + size, "--window " + size + " autoplay " + level + " --player none --at 6.5");
    ASSERT_TRUE(failure.loaded());
    const auto [coinsX, coinsY] = at(280, 970);
    EXPECT_TRUE(testing::near(failure.at(coinsX, coinsY), {255, 170, 0}, 10)) << "the failure dialog's coins button";
}

INSTANTIATE_TEST_SUITE_P(Windows, PlayInWindows, ::testing::Values(std::pair{540, 960}, std::pair{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// A player who lets the four circles of a short level fall on easy: the failure dialog at 6 s.
Picture shootFailure(const testing::TempDir& folder, const std::string& name) {
    testing::writeFile(folder / "level.json",
                       R"({"beatList":[2000,2400,2800,3300],"endTime":7600,"id":77,"title":"fixture"})");
    return shoot(folder, name,
                 "autoplay --level '" + (folder / "level.json").string() + "' --difficulty 1 --player none --at 6");
}

// The failure dialog stands over the halted field with its coins button (the first price, 40) and the end-game
// button, in the dialogs' colours.
TEST(PlayScreenshotTest, AFailureShowsTheFailureDialogWithItsButtons) {
    testing::TempDir folder;
    Picture picture = shootFailure(folder, "failure");
    ASSERT_TRUE(picture.loaded());
    EXPECT_TRUE(testing::near(picture.at(215, 490), {255, 170, 0}, 10)) << "the coins button";
    EXPECT_TRUE(testing::near(picture.at(200, 665), {240, 60, 100}, 10)) << "the end-game button";
    EXPECT_TRUE(testing::near(picture.at(270, 220), {33, 23, 60}, 10)) << "the dialog's face over the field";
    EXPECT_FALSE(testing::near(picture.at(140, 575), {0, 150, 255}, 30)) << "no video at this failure's draw";
}

// Where the configuration offers the video at every first failure, both ways to resume stand under the message:
// the coins above, the video below, each in its own colour, with the end-game button under them.
TEST(PlayScreenshotTest, AFirstFailureCanOfferBothTheCoinsAndTheVideo) {
    testing::TempDir folder;
    PreferenceStore(folder / "data").setString(ConfigData::kPreferenceKey, R"({"percentOfShowAddInError":101})");
    Picture picture = shootFailure(folder, "failure-both");
    ASSERT_TRUE(picture.loaded());
    EXPECT_TRUE(testing::near(picture.at(215, 490), {255, 170, 0}, 10)) << "the coins button";
    EXPECT_TRUE(testing::near(picture.at(140, 575), {0, 150, 255}, 10)) << "the video button";
    EXPECT_TRUE(testing::near(picture.at(200, 665), {240, 60, 100}, 10)) << "the end-game button";
}

// The skin chosen in the store is what falls: the same play, shot with the default circles and with the asteroid.
TEST(PlayScreenshotTest, TheCirclesFallInTheChosenSkin) {
    auto rockPixels = [](const Picture& picture) {
        int rock = 0;
        for (int y = 60; y < kButtonLipY - 10; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Rgb seen = picture.at(x, y);
                // The asteroid's greyish browns: no lane, light or dialog of the play has them.
                if (seen.r > 110 && seen.r < 215 && seen.r - seen.b > 12 && seen.r - seen.b < 60 && seen.g < seen.r &&
                    seen.g > seen.b - 5) {
                    ++rock;
                }
            }
        }
        return rock;
    };
    int seen[2] = {0, 0};
    for (int skinned = 0; skinned < 2; ++skinned) {
        testing::TempDir folder;
        testing::writeFile(folder / "level.json", R"({"beatList":[1500,1900,2300,2700,3100,3500],"endTime":9000,)"
                                                  R"("id":78,"title":"fixture"})");
        if (skinned == 1) {
            EngineOptions options;
            options.paths.dataDir = folder / "data";
            options.paths.assetsDir = Paths::defaultAssetsDir();
            Engine engine(options);
            engine.preferences().setInt("PREF_ITEM_BUYED_ID_13", 1);
            engine.preferences().setInt("PREF_ACTIVE_ID", 13);
        }
        const Picture picture =
            shoot(folder, skinned == 1 ? "skin-asteroid" : "skin-default",
                  "autoplay --level '" + (folder / "level.json").string() + "' --difficulty 1 --player none --at 3.2");
        ASSERT_TRUE(picture.loaded());
        seen[skinned] = rockPixels(picture);
    }
    EXPECT_LT(seen[0], 50) << "the default circles";
    EXPECT_GT(seen[1], 1500) << "asteroids fall";
}

}  // namespace
}  // namespace beatfall
