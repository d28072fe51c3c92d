#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "catalogue/rules/ContentAddresses.h"
#include "engine/audio/Mp3Encoder.h"
#include "level/CameraScript.h"
#include "level/TestLevelFiles.h"
#include "level/rules/MusicItem.h"
#include "screens/TestLevelLoader.h"
#include "services/AndroidCaller.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

using testing::readFile;
using testing::writeFile;

// A developer's drop: a chart, a short real MP3 and optionally an id file, on a start screen that runs the loader.
class TestLevelLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = TestLevelFiles::folderIn(harness.engine().paths().dataDir);
        std::filesystem::create_directories(folder);
        std::vector<float> tone(22050);
        for (std::size_t i = 0; i < tone.size(); ++i) {
            tone[i] = 0.3F * std::sin(2.0F * std::numbers::pi_v<float> * 440.0F * static_cast<float>(i) / 22050.0F);
        }
        Mp3Encoder::encodeToFile(tone, {1, 22050, 64}, folder / "final.mp3");
        auto& screens = harness.engine().screens();
        screens.registerScreen(
            "start", ScreenDefinition{
                         {}, [](Scene& scene) { scene.world().addChild("loader").addComponent<TestLevelLoader>(); }});
        screens.registerScreen("main", ScreenDefinition{{}, [](Scene&) {}});
    }

    // The audio decodes on a thread; the headless backend waits for it at the next frame boundary.
    TestLevelLoader& startAndWaitForTheAudio() {
        harness.loadScreen("start");
        auto* loader = harness.scene().world().find("loader")->getComponent<TestLevelLoader>();
        EXPECT_TRUE(harness.runUntil([loader] { return loader->finished(); }, 0.1));
        return *loader;
    }

    testing::ScreenHarness harness;
    std::filesystem::path folder;
};

TEST_F(TestLevelLoaderTest, PlaysTheChartAfterTheSplashAndStoresItAsALevelFile) {
    writeFile(folder / "final.txt", "1.0\tB\n2.5\tB\n3.0\tA\n4.25\tA\n0.5\tS\n");
    writeFile(folder / "id.txt", "7\nآهنگ تازه");
    startAndWaitForTheAudio();
    harness.runFor(4.0);
    EXPECT_EQ(harness.scene().name(), "start") << "the splash stays 4.55 s";
    ASSERT_TRUE(harness.runUntil([&] { return harness.scene().name() == "main"; }, 1.0));

    const MusicItem& level = CameraScript::getCurrentMusicItem();
    EXPECT_EQ(level.id, 7);
    EXPECT_EQ(level.title, "آهنگ تازه");
    EXPECT_EQ(level.beatList, (std::vector<std::int32_t>{1000, 2500}));
    EXPECT_EQ(level.endTime, 6250) << "the last held note ends after the last beat";
    EXPECT_EQ(level.musicUrl, harness.engine().settings().text(ContentAddresses::kSetting) + "/musics/7.mp3");
    EXPECT_TRUE(CameraScript::getIsTutorial());
    EXPECT_EQ(CameraScript::currentPlay().difficulty, Difficulty::easy());
    EXPECT_EQ(CameraScript::getMsl(), 30000);
    EXPECT_EQ(CameraScript::getCurrentLeaderboardId(), "");
    ASSERT_NE(CameraScript::getCurrentAudioClip(), nullptr);
    EXPECT_NEAR(CameraScript::getCurrentAudioClip()->lengthSeconds(), 1.0, 0.01);

    const std::filesystem::path stored = folder / TestLevelFiles::storedFileName(7, "آهنگ تازه");
    ASSERT_TRUE(std::filesystem::exists(stored));
    EXPECT_EQ(MusicItem::fromJson(AndroidCaller::decrypt(readFile(stored))), level) << "stored enciphered";
}

// "id.txt" is optional, so one that cannot be read as a file leaves the defaults instead of stopping the loader.
TEST_F(TestLevelLoaderTest, AnIdFileThatIsNotAFileLeavesTheDefaults) {
    writeFile(folder / "final.txt", "1.0\tB\n2.0\tB\n");
    for (const char* planted : {"folder", "link loop"}) {
        SCOPED_TRACE(planted);
        std::filesystem::remove_all(folder / "id.txt");
        if (std::string_view(planted) == "folder") {
            std::filesystem::create_directory(folder / "id.txt");
        } else {
            std::filesystem::create_symlink("id.txt", folder / "id.txt");
        }
        EXPECT_TRUE(startAndWaitForTheAudio().started());
        ASSERT_TRUE(harness.runUntil([&] { return harness.scene().name() == "main"; }, 6.0));
        EXPECT_EQ(CameraScript::getCurrentMusicItem().id, TestLevelFiles::defaultId);
        EXPECT_EQ(CameraScript::getCurrentMusicItem().title, TestLevelFiles::defaultTitle);
    }
}

// The headless run waits for the decode at the frame boundary: the audio is in at the frame after the loader
// started, however long the decode took on this machine's clock.
TEST_F(TestLevelLoaderTest, AHeadlessRunHasTheAudioAtTheSameFrameEveryTime) {
    writeFile(folder / "final.txt", "1.0\tB\n");
    harness.loadScreen("start");
    auto* loader = harness.scene().world().find("loader")->getComponent<TestLevelLoader>();
    harness.backend().step();
    harness.backend().step();
    EXPECT_TRUE(loader->finished());
    EXPECT_TRUE(loader->started());
}

TEST_F(TestLevelLoaderTest, AChartWithoutBeatsIsReportedAndNotPlayed) {
    writeFile(folder / "final.txt", "3.0\tA\n4.0\tA\n");
    TestLevelLoader& loader = startAndWaitForTheAudio();
    EXPECT_TRUE(harness.engine().platform().toastVisible());
    harness.runFor(6.0);
    EXPECT_EQ(harness.scene().name(), "start");
    EXPECT_FALSE(loader.started());
    EXPECT_FALSE(std::filesystem::exists(folder / TestLevelFiles::storedFileName(-2, "MUSIC_TITLE")));
}

TEST_F(TestLevelLoaderTest, AudioThatIsNotAnMp3IsReportedAndNotPlayed) {
    writeFile(folder / "final.txt", "1.0\tB\n");
    writeFile(folder / "final.mp3", "<html>not a song</html>");
    TestLevelLoader& loader = startAndWaitForTheAudio();
    EXPECT_TRUE(harness.engine().platform().toastVisible());
    harness.runFor(6.0);
    EXPECT_EQ(harness.scene().name(), "start");
    EXPECT_FALSE(loader.started());
}

struct RefusedChart {
    const char* name;
    std::string chart;
    const char* logged;
};

class TestLevelLoaderRefuses : public TestLevelLoaderTest, public ::testing::WithParamInterface<RefusedChart> {};

// The game runs the level validator on the chart it loads: the developer reads the reason and its lines in the
// log and a toast on the device, and nothing is played or stored.
TEST_P(TestLevelLoaderRefuses, AChartThatCannotBePlayedWithItsReason) {
    writeFile(folder / "final.txt", GetParam().chart);
    testing::LogCapture log;
    TestLevelLoader& loader = startAndWaitForTheAudio();
    EXPECT_TRUE(harness.engine().platform().toastVisible());
    EXPECT_TRUE(log.contains(GetParam().logged));
    harness.runFor(6.0);
    ASSERT_EQ(harness.scene().name(), "start") << "the chart was played";
    EXPECT_FALSE(loader.started());
    EXPECT_FALSE(std::filesystem::exists(folder / TestLevelFiles::storedFileName(-2, "MUSIC_TITLE")));
}

INSTANTIATE_TEST_SUITE_P(
    Charts, TestLevelLoaderRefuses,
    ::testing::Values(RefusedChart{"Unsorted", "1.0\tB\n0.5\tB\n", "entry 1 (500 ms, line 2)"},
                      RefusedChart{"Utf16",
                                   std::string("\xFF\xFE"
                                               "1\0\t\0B\0\n\0",
                                               10),
                                   "UTF-16"},
                      // The song lasts a second; a chart in milliseconds would run for hours past it.
                      RefusedChart{"FarPastItsSong", "1.0\tB\n90\tB\n", "after its song ends"},
                      RefusedChart{"NegativeEnd", "-9\tB\n", "ends before it starts"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace beatfall
