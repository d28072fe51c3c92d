// Songs dropped on the window, in the SDL window: SDL's drop event reaches the game, which imports the song beside
// the menu and says what came of it on screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "catalogue/ImportProgressScript.h"
#include "catalogue/rules/ImportFolder.h"
#include "catalogue/rules/PlayerLibrary.h"
#include "economy/rules/HeartUtils.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlBackend.h"
#include "game/EngineBindings.h"
#include "game/PlayerTexts.h"
#include "wheel/rules/FortuneWheelTimer.h"
#include "support/FileText.h"
#include "support/MenuPages.h"
#include "support/Screenshots.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"
#include "support/TimedSteps.h"

namespace beatfall::testing {
namespace {

namespace fs = std::filesystem;

void writeClicks(const fs::path& file) { writeSoundFile(file, SoundFormat::Wav, clickTrack(8), 1, 44100); }

// As SDL reports a file dropped on the window: the event owns a copy of the path, which the game frees.
void dropOnTheWindow(const fs::path& file) {
    // Zeroed first, so the fields not set below hold no stray values.
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    event.drop.file = SDL_strdup(file.c_str());
    // SDL copies the event into its queue, so the local one may go out of scope; the path's copy
    // lives on until the receiver frees it.
    SDL_PushEvent(&event);
}

// Runs the menu on a fresh data folder with the game's own assets and settings. The import script
// sits in the persistent scene, so loading the menu does not remove it.
class ImportDrop : public ::testing::Test {
protected:
    ImportDrop() {
        EngineOptions options;
        options.paths.dataDir = folder / "data";
        options.paths.assetsDir = Paths::defaultAssetsDir();
        options.settings = Settings::load(options.paths.assetsDir / "settings.json");
        engine = std::make_unique<Engine>(options);
        bindings = std::make_unique<EngineBindings>(*engine);
        HeartUtils::increaseHeart(7);
        MenuScreenLayout::registerWith(*engine);
        ImportProgressScript::createIn(engine->screens().persistent());
    }

    // Schedules the drop, loads the menu and draws until the given moment, then reads the picture
    // back. With the drop at 0.3 and a picture at 1.5, the import and its message have 1.2
    // seconds.
    Picture shoot(const std::string& name, const fs::path& dropped, double at) {
        // The path is captured by value because the step runs later, from inside the engine's
        // loop.
        engine->screens().persistent().world().addChild("steps").addComponent<TimedSteps>().steps = {
            {0.3, [dropped] { dropOnTheWindow(dropped); }}};
        // Counts the free spin as just taken; a due wheel would open by itself over the home page.
        FortuneWheelTimer::updateLastWheelTurn();
        engine->screens().load(MenuScreenLayout::kScreenName);
        const fs::path file = folder / (name + ".png");
        // EXPECT, since gtest's ASSERT cannot return from a function with a result; the tests
        // assert that the picture loaded.
        EXPECT_TRUE(shootEngine(*engine, file, at));
        return Picture(file);
    }

    fs::path importFolder() const { return folder / "data" / ImportFolder::kFolderName; }

    // Members are destroyed in reverse order: the bindings before the engine they refer to, and
    // the folder last.
    TempDir folder;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<EngineBindings> bindings;
};

TEST_F(ImportDrop, ASongDroppedOnTheWindowIsChartedAndSaidSo) {
    writeClicks(folder / "clicks.wav");
    const Picture picture = shoot("import_drop_imported", folder / "clicks.wav", 1.5);
    ASSERT_TRUE(picture.loaded());
    EXPECT_TRUE(engine->platform().toastVisible());
    EXPECT_EQ(engine->platform().toastText(), PlayerTexts::imported("clicks.wav", "۱"));
    EXPECT_TRUE(fs::is_regular_file(importFolder() / "imported" / "clicks.wav"));
    EXPECT_TRUE(fs::is_regular_file(folder / "clicks.wav")) << "the player's own file stays where it was";
    EXPECT_EQ(PlayerLibrary::songs().size(), 1U);
}

TEST_F(ImportDrop, AFileThatIsNoSongIsRefusedWithItsReasonBeside) {
    // The name ends like a sound file's, so the refusal has to come from the content.
    writeFile(folder / "notes.ogg", "not a sound");
    const Picture picture = shoot("import_drop_refused", folder / "notes.ogg", 1.5);
    ASSERT_TRUE(picture.loaded());
    EXPECT_EQ(engine->platform().toastText(), PlayerTexts::importRefused("notes.ogg"));
    // The reason lies next to the refused file, under its full name with .txt added.
    EXPECT_THAT(readFile(importFolder() / "refused" / "notes.ogg.txt"), ::testing::HasSubstr("cannot be played"));
    EXPECT_TRUE(PlayerLibrary::songs().empty());
}

}  // namespace
}  // namespace beatfall::testing
