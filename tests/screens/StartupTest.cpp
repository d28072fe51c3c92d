/*
 * Runs the real start-up screen on a test engine and checks which screen follows it and what it
 * leaves in the stored data. Each test first prepares preferences, database or files, then calls
 * runStartup(), which returns the name of the screen that replaced the start-up screen. The cases
 * cover a fresh folder, a player who has reached the menu, a developer test level and a song whose
 * files cannot be moved. Some call runStartup() twice on one harness, so the second run meets the
 * data the first one left.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/DownloadHelper.h"
#include "catalogue/rules/ContentAddresses.h"
#include "catalogue/rules/DataMigration.h"
#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartUtils.h"
#include "engine/storage/PreferenceStore.h"
#include "game/ConfigData.h"
#include "level/CameraScript.h"
#include "level/TestLevelFiles.h"
#include "screens/FirstSceneScript.h"
#include "screens/MenuScreenLayout.h"
#include "screens/PlayScreenLayout.h"
#include "screens/StartupScreenLayout.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

class Startup : public ::testing::Test {
protected:
    PreferenceStore& store() { return harness.engine().preferences(); }

    // Starts the program's first screen and runs until another screen has replaced it.
    std::string runStartup() {
        StartupScreenLayout::openAsFirstScreen(harness.engine());
        // Waits for the start-up screen to become current before waiting for it to go. On a second
        // run the play screen of the first may still be current, and the wait below would take it
        // for the result.
        EXPECT_TRUE(harness.runUntil(
            [&] {
                const Scene* current = harness.engine().screens().current();
                return current != nullptr && current->name() == StartupScreenLayout::kScreenName;
            },
            5));
        EXPECT_TRUE(harness.runUntil(
            [&] {
                const Scene* current = harness.engine().screens().current();
                return current != nullptr && current->name() != StartupScreenLayout::kScreenName;
            },
            20));
        // The EXPECTs above do not stop the function, so after a failed wait there may be no
        // screen, and the name is then empty.
        return harness.engine().screens().current() ? harness.engine().screens().current()->name() : "";
    }

    void writeFile(const std::filesystem::path& file, const std::string& bytes) {
        std::filesystem::create_directories(file.parent_path());
        testing::writeFile(file, bytes);
    }

    testing::ScreenHarness harness;
};

TEST_F(Startup, AFreshDataFolderMigratesGivesFifteenHeartsAndOpensTheTutorial) {
    // The configuration comes from the content server; a file:// catalogue is one.
    const testing::TempDir catalogue;
    // The price travels from this file through the start-up's configuration load to the check on
    // heart60Price below, which expects the same 1300.
    writeFile(catalogue / "api/e/config.css", R"({"heart60Price":1300})");
    harness.engine().settings().set(ContentAddresses::kSetting, "file://" + catalogue.path().string());

    EXPECT_EQ(runStartup(), PlayScreenLayout::kScreenName);
    EXPECT_EQ(store().getInt(DataMigration::DB_VERSION, 0), 3);
    EXPECT_EQ(HeartUtils::getHeartCount(), HeartUtils::kStartingHearts);
    EXPECT_EQ(HeartUtils::getCoinCount(), DataMigration::kCoinGift);
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(DBUtils::getDbMusic().size(), 1U);
    EXPECT_EQ(DBUtils::getDbMusic()[0].id, MusicItemWrapper::kTutorialId);
    const PlayRequest& play = CameraScript::currentPlay();
    EXPECT_TRUE(play.isTutorial);
    EXPECT_EQ(play.difficulty, Difficulty::easy());
    ASSERT_NE(play.audioClip, nullptr);
    EXPECT_EQ(ConfigData::getLastConfig().heart60Price, 1300);
    EXPECT_NE(DownloadHelper::Instance(), nullptr) << "the helper outlives the start-up screen";
}

TEST_F(Startup, OnceTheMenuWasReachedTheMenuOpensAndTheHeartsAreLeftAlone) {
    store().setInt(FirstSceneScript::PREF_TUTORIAL, 1);
    // With the version already at 3, the value a finished migration leaves, and the tutorial mark
    // set, the stored data is that of a returning player.
    store().setInt(DataMigration::DB_VERSION, 3);
    // A fresh folder holds no hearts, so this makes 2; start-up resetting them to the starting 15
    // would show in the last check.
    HeartUtils::increaseHeart(2);
    const std::int32_t hearts = HeartUtils::getHeartCount();
    EXPECT_EQ(runStartup(), MenuScreenLayout::kScreenName);
    EXPECT_EQ(HeartUtils::getHeartCount(), hearts);
}

TEST_F(Startup, TheMenuBeingReachedIsRememberedAndTheTutorialComesAgainUntilThen) {
    EXPECT_EQ(runStartup(), PlayScreenLayout::kScreenName);
    // Takes the count from 15 to 14, so the check after the second run proves that the hearts were
    // filled up again and not just left.
    HeartUtils::decreaseHeart();
    EXPECT_EQ(runStartup(), PlayScreenLayout::kScreenName) << "the menu was never reached";
    EXPECT_EQ(HeartUtils::getHeartCount(), HeartUtils::kStartingHearts);
    // Loading the menu is what sets the mark; neither tutorial run did.
    harness.loadScreen(MenuScreenLayout::kScreenName);
    EXPECT_NE(store().getInt(FirstSceneScript::PREF_TUTORIAL, 0), 0);
}

TEST_F(Startup, TheDeveloperTestLevelOpensInsteadOfTheTutorial) {
    const std::filesystem::path folder = TestLevelFiles::folderIn(harness.engine().paths().dataDir);
    std::filesystem::create_directories(folder);
    // The test level needs a song beside its chart, so the bundled song 1 is copied under the
    // expected name.
    std::filesystem::copy_file(*harness.engine().resources().find("Musics/1"), folder / "final.mp3");
    writeFile(folder / "final.txt", "1\tB\n2\tB\n3\tB\n");
    EXPECT_EQ(runStartup(), PlayScreenLayout::kScreenName);
    EXPECT_TRUE(CameraScript::currentPlay().isDeveloperTest);
    EXPECT_EQ(HeartUtils::getHeartCount(), 0) << "no tutorial, no starting hearts";

    // A chart the game would trip on is refused, and start-up goes on to the tutorial.
    writeFile(folder / "final.txt", "1000\tB\n2000\tB\n");
    // Both runs end on the play screen, so only the flags of the current play tell the tutorial
    // from the test level.
    EXPECT_EQ(runStartup(), PlayScreenLayout::kScreenName);
    EXPECT_FALSE(CameraScript::currentPlay().isDeveloperTest);
    EXPECT_TRUE(CameraScript::currentPlay().isTutorial);
}

TEST_F(Startup, ASongWhoseOldFilesCannotMoveIsSkippedAndStartUpGoesOn) {
    // An older version makes start-up run the migration step that moves song files; at 3 the song
    // would not be touched.
    store().setInt(DataMigration::DB_VERSION, 1);
    MusicItemWrapper song;
    song.id = 12;
    // The song has to be in the database under the id that names the blocked file, 12, for the
    // migration to come across it.
    DBUtils::insertMusicInDb(song);
    // A folder where the old level file should be: reading it fails.
    std::filesystem::create_directories(harness.engine().paths().dataDir / "musicsMetadatas" / "12.txt");
    // Capturing starts before start-up, since the message is logged during the run.
    testing::LogCapture log;
    EXPECT_EQ(runStartup(), PlayScreenLayout::kScreenName);
    EXPECT_TRUE(log.contains("files of song 12 were not moved"));
    // The version still reaches 3, so one song that fails does not hold back the rest of the
    // migration.
    EXPECT_EQ(store().getInt(DataMigration::DB_VERSION, 0), 3);
}

}  // namespace
}  // namespace beatfall
