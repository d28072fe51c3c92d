#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "economy/rules/HeartUtils.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlBackend.h"
#include "game/EngineBindings.h"
#include "screens/MenuScreenLayout.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"

namespace beatfall::testing {
namespace {

// The menu as a player sees it: the wallet's counts at the top, the record, the title and the green button.
TEST(MenuScreenshot, ShowsTheWalletTheTitleAndThePlayButton) {
    TempDir folder;
    EngineOptions options;
    options.paths.dataDir = folder / "data";
    options.paths.assetsDir = Paths::defaultAssetsDir();
    Engine engine(options);
    EngineBindings bindings(engine);
    HeartUtils::increaseCoin(75);
    MenuScreenLayout::registerWith(engine);
    engine.screens().load(MenuScreenLayout::kScreenName);
    SdlBackendOptions window;
    window.screenshotFile = folder / "menu.png";
    window.screenshotAt = 0.5;
    window.renderDrivers = {"software"};
    OffscreenVideo offscreen;
    SdlBackend backend(engine, window);
    ASSERT_EQ(backend.run(), 0);
    keepForViewing(*window.screenshotFile);

    const Picture picture(*window.screenshotFile);
    ASSERT_TRUE(picture.loaded());
    // The 540×960 window: the play button (620×150 canvas units) centred 520 units below the middle.
    const int buttonY = picture.height() / 2 + 520 / 2 + 30;
    EXPECT_TRUE(near(picture.at(picture.width() / 2 - 120, buttonY), {0, 200, 140}, 12)) << "the green play button";
    // The record's label is the dialogs' deep violet.
    const Rgb label = picture.at(picture.width() / 2 - 40, picture.height() / 2 - 130);
    EXPECT_GT(label.b, label.g) << "the record's violet label";
}

}  // namespace
}  // namespace beatfall::testing
