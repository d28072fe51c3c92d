// A replay watched in the window: a screenshot taken by the game program under SDL's offscreen driver shows the
// play going on with its "watching" mark over the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/FileText.h"
#include "support/GameProgram.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::Picture;
using testing::Rgb;

// The built game runs as a separate program on a chart in a temporary folder, and is judged by its
// pictures, exit status and error text. The first test records an autoplay, then pictures its
// replay and a plain autoplay of the same chart at the same moment; the plain one is the control
// which shows that the bright pixels come from the mark. The second hands the program a damaged
// file.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The times run from 0.5 to 5.0, so beats still lie ahead when the pictures are taken at 3.
constexpr const char* kChart = "0.5\tS\n1.0\tS\n1.5\tS\n2.0\tS\n2.2\tB\n2.4\tB\n2.5\tBB\n2.7\tC\n2.8\tA\n3.4\tA\n"
                               "3.5\tB\n3.6\tB\n3.7\tC\n3.8\tBB\n4.0\tB\n4.1\tB\n4.2\tC\n4.3\tAA\n4.9\tAA\n5.0\tB\n";

// The mark's tray, at the top of the field under the score (pixels of a 540 × 960 window).
constexpr int kMarkY = 205;
// With 12 rows either side of kMarkY the counted box is 111 × 25, or 2775 pixels. The eye, at x
// 322, lies outside it.
constexpr int kMarkLeft = 200;
constexpr int kMarkRight = 310;
constexpr int kEyeX = 322;

int brightPixelsOfTheMark(const Picture& picture) {
    int bright = 0;
    for (int x = kMarkLeft; x <= kMarkRight; ++x) {
        for (int y = kMarkY - 12; y <= kMarkY + 12; ++y) {
            const Rgb seen = picture.at(x, y);
            // All three channels must be high, so only near-white counts and a strong colour such
            // as red does not.
            if (seen.r > 200 && seen.g > 200 && seen.b > 200) ++bright;
        }
    }
    return bright;
}

TEST(ReplayWatchScreenshotTest, AWatchedPlayShowsItsWatchingMarkOverThePlay) {
    ASSERT_TRUE(std::filesystem::exists(testing::gameProgram())) << "build the beatfall target first";
    testing::TempDir folder;
    testing::writeFile(folder / "chart.txt", kChart);
    const std::string level = " --level " + quoted(folder / "chart.txt");
    // The recording must succeed first, since the watched run reads play.bfr.
    const testing::GameRun played = testing::runGameProgram(
        folder.path(), "autoplay --steps 1" + level + " --record " + quoted(folder / "play.bfr") + " --data-dir " +
                           quoted(folder / "recorded"));
    ASSERT_EQ(played.status, 0) << played.err;

    const Picture watched(testing::shootGame(folder.path(), "watched-play",
                                             "replay " + quoted(folder / "play.bfr") + level + " --watch --at 3"));
    const Picture playing(testing::shootGame(folder.path(), "autoplay-play", "autoplay" + level + " --at 3"));
    ASSERT_TRUE(watched.loaded());
    ASSERT_TRUE(playing.loaded());

    // The mark must give over 60 bright pixels and the control fewer than 10; the gap leaves room
    // for stray bright pixels of the field.
    EXPECT_GT(brightPixelsOfTheMark(watched), 60) << "the mark's text";
    // High red with low green tells the eye from white text.
    const Rgb eye = watched.at(kEyeX, kMarkY);
    EXPECT_GT(eye.r, 200);
    EXPECT_LT(eye.g, 110);
    EXPECT_LT(brightPixelsOfTheMark(playing), 10) << "a play has no mark";
}

TEST(ReplayWatchScreenshotTest, ARefusedReplayIsSaidSoAndNothingOpens) {
    ASSERT_TRUE(std::filesystem::exists(testing::gameProgram())) << "build the beatfall target first";
    testing::TempDir folder;
    testing::writeFile(folder / "chart.txt", kChart);
    testing::writeFile(folder / "damaged.bfr", "BFRP not a replay");
    const testing::GameRun run = testing::runGameProgram(
        folder.path(), "replay " + quoted(folder / "damaged.bfr") + " --level " + quoted(folder / "chart.txt") +
                           " --watch --headless --data-dir " + quoted(folder / "data"));
    // The status and the message are both checked, so a failure for some other reason does not
    // pass as a refusal.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("was refused"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace beatfall
