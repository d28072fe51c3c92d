// The play screen as the player sees it: screenshots taken by the game program itself under SDL's offscreen
// driver, read back from the PNG.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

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

// The x of lane i (from the left) of n on a 9:16 screen, in pixels.
int laneCentreX(int lanes, int index) {
    const float width = 5.625F;
    const float button = (width - 0.03F * static_cast<float>(lanes - 1)) / static_cast<float>(lanes);
    const float x = (static_cast<float>(index) - static_cast<float>(lanes - 1) / 2.0F) * (button + 0.03F);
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
            const Rgb seen = picture.at(laneCentreX(c.lanes, index), kButtonLipY);
            EXPECT_NEAR(seen.r, expected.r, 6) << "difficulty " << c.difficulty << " lane " << index;
            EXPECT_NEAR(seen.g, expected.g, 6) << "difficulty " << c.difficulty << " lane " << index;
            EXPECT_NEAR(seen.b, expected.b, 6) << "difficulty " << c.difficulty << " lane " << index;
        }
    }
}

TEST(PlayScreenshotTest, TheFirstTutorialHintLeavesOnlyTheRightmostButtonLit) {
    ASSERT_TRUE(std::filesystem::exists(testing::gameProgram())) << "build the beatfall target first";
    testing::TempDir folder;
    // Nobody taps, so the tutorial stops on its first tap note with the hint on screen.
    Picture picture = shoot(folder, "tutorial-hint", "autoplay --player none --at 11");
    ASSERT_TRUE(picture.loaded());
    const int y = kButtonLipY + 40;
    const int lit = brightness(picture.at(laneCentreX(4, 3), y));
    for (int index = 0; index < 3; ++index) {
        EXPECT_GT(lit, 2 * brightness(picture.at(laneCentreX(4, index), y)) + 30) << "lane " << index << " is darkened";
    }
    int whiteText = 0;
    for (int row = 280; row < 420; ++row) {
        for (int x = 40; x < kWidth - 40; ++x) whiteText += brightness(picture.at(x, row)) > 720 ? 1 : 0;
    }
    EXPECT_GT(whiteText, 1000) << "the hint's text is written in white over the dark overlay";
}

// A player who lets four circles fall on easy fails: the failure dialog stands over the halted field with its
// coins button (the first price, 40) and the end-game button, in the dialogs' colours.
TEST(PlayScreenshotTest, AFailureShowsTheFailureDialogWithItsButtons) {
    testing::TempDir folder;
    testing::writeFile(folder / "level.json",
                       R"({"beatList":[2000,2400,2800,3300],"endTime":7600,"id":77,"title":"fixture"})");
    Picture picture =
        shoot(folder, "failure",
              "autoplay --level '" + (folder / "level.json").string() + "' --difficulty 1 --player none --at 6");
    ASSERT_TRUE(picture.loaded());
    auto near = [](Rgb seen, Rgb wanted) {
        return std::abs(seen.r - wanted.r) <= 10 && std::abs(seen.g - wanted.g) <= 10 &&
               std::abs(seen.b - wanted.b) <= 10;
    };
    EXPECT_TRUE(near(picture.at(215, 490), {255, 170, 0})) << "the coins button";
    EXPECT_TRUE(near(picture.at(200, 665), {240, 60, 100})) << "the end-game button";
    EXPECT_TRUE(near(picture.at(270, 220), {33, 23, 60})) << "the dialog's face over the field";
}

}  // namespace
}  // namespace beatfall
