// The menu's frame as a player sees it, drawn by the SDL2 backend under SDL's offscreen driver at 540x960 and in
// a larger window: each tab lit in turn over its pane, the categories with their covers, and the retry panel when
// the server has nothing to give.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue/DownloadHelper.h"
#include "economy/HeartDialogScript.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlBackend.h"
#include "game/EngineBindings.h"
#include "shell/rules/FortuneWheelTimer.h"
#include "support/MenuPages.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"
#include "support/TimedSteps.h"

namespace beatfall::testing {
namespace {

const std::filesystem::path kCatalogue = BEATFALL_CATALOGUE_DIR;
constexpr Rgb kLit{0, 216, 255};
// The tab bar's ground (ShellLook::kDusk).
constexpr Rgb kDusk{22, 12, 42};

class MenuPagesScreenshot : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    // A fresh engine on the test's data folder, as a new launch makes.
    void makeEngine(const std::string& content) {
        bindings.reset();
        engine.reset();
        EngineOptions options;
        options.paths.dataDir = folder / "data";
        options.paths.assetsDir = Paths::defaultAssetsDir();
        options.settings = Settings::load(options.paths.assetsDir / "settings.json");
        options.settings.set("contentBaseUrl", content);
        engine = std::make_unique<Engine>(options);
        bindings = std::make_unique<EngineBindings>(*engine);
        HeartUtils::increaseHeart(7);
        HeartUtils::increaseCoin(250);
        DownloadHelper::createIn(engine->screens().persistent());
        MenuScreenLayout::registerWith(*engine);
    }

    int width() const { return std::get<0>(GetParam()); }
    int height() const { return std::get<1>(GetParam()); }

    Picture shoot(const std::string& name, std::vector<std::pair<double, std::function<void()>>> steps,
                  double at = 1.5) {
        engine->screens().persistent().world().addChild("steps").addComponent<TimedSteps>().steps = std::move(steps);
        FortuneWheelTimer::updateLastWheelTurn();  // as the first launch does: no free spin over the menu
        engine->screens().load(MenuScreenLayout::kScreenName);
        SdlBackendOptions window;
        window.width = width();
        window.height = height();
        const std::filesystem::path file =
            folder / (name + "_" + std::to_string(width()) + "x" + std::to_string(height()) + ".png");
        EXPECT_TRUE(shootEngine(*engine, file, at, window));
        return Picture(file);
    }

    // The share of a box near a colour, the box in fractions of the field: the whole window when it is of the
    // field's shape, its centred 9:16 part in a landscape window.
    double shareNear(const Picture& picture, Rgb wanted, double left, double top, double right, double bottom,
                     int tolerance = 30) {
        const double fieldHeight = std::min<double>(picture.height(), picture.width() * 16.0 / 9.0);
        const double fieldWidth = std::min<double>(picture.width(), fieldHeight * 9.0 / 16.0);
        const double originX = (picture.width() - fieldWidth) / 2;
        const double originY = (picture.height() - fieldHeight) / 2;
        return windowShareNear(picture, wanted, static_cast<int>(originX + left * fieldWidth),
                               static_cast<int>(originY + top * fieldHeight),
                               static_cast<int>(originX + right * fieldWidth),
                               static_cast<int>(originY + bottom * fieldHeight), tolerance);
    }
    // The same over a box of the window's pixels.
    static double windowShareNear(const Picture& picture, Rgb wanted, int left, int top, int right, int bottom,
                                  int tolerance) {
        int count = 0;
        int all = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                count += near(picture.at(x, y), wanted, tolerance) ? 1 : 0;
                ++all;
            }
        }
        return all == 0 ? 0 : static_cast<double>(count) / all;
    }

    TempDir folder;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<EngineBindings> bindings;
};

// The tab bar's thirds, right to left: home, the songs, the store.
struct TabCase {
    const char* tab;
    int selected;
    double left;
};

TEST_P(MenuPagesScreenshot, EachTabLightsItsThirdOfTheBar) {
    const TabCase cases[] = {{"HomeTab", TabbarScript::kHomeTab, 0.70},
                             {"ListTab", TabbarScript::kListTab, 0.38},
                             {"StoreTab", TabbarScript::kStoreTab, 0.05}};
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.tab);
        makeEngine("file://" + kCatalogue.string());
        MenuPageScript::openInList() = false;
        const Picture picture =
            shoot(std::string("menu_tab_") + c.tab, {{0.3, [this, c] { pressTab(*engine, c.tab); }}});
        ASSERT_TRUE(picture.loaded());
        EXPECT_EQ(tabbarOf(*engine).selected(), c.selected);
        // The bar takes the last tenth of the window; the lit tab is its third.
        EXPECT_GT(shareNear(picture, kLit, c.left, 0.93, c.left + 0.22, 0.97), 0.5) << "the lit tab";
        for (const TabCase& other : cases) {
            if (other.selected == c.selected) continue;
            EXPECT_LT(shareNear(picture, kLit, other.left, 0.93, other.left + 0.22, 0.97), 0.05) << other.tab;
        }
        // The bar's ground runs from the window's left edge to its right one, however wide the window.
        const int band = picture.height() * 94 / 100;
        const int side = std::max(4, picture.width() / 100);
        EXPECT_GT(windowShareNear(picture, kDusk, 0, band, side, band + 8, 6), 0.9) << "the bar at the left edge";
        EXPECT_GT(windowShareNear(picture, kDusk, picture.width() - side, band, picture.width(), band + 8, 6), 0.9)
            << "the bar at the right edge";
    }
}

TEST_P(MenuPagesScreenshot, TheCategoriesShowTheirCoversInTwoColumns) {
    makeEngine("file://" + kCatalogue.string());
    MenuPageScript::openInList() = true;
    const Picture picture = shoot("menu_categories", {}, 2.0);
    ASSERT_TRUE(picture.loaded());
    const CategoryPageScript& page = categoryPageOf(*engine);
    ASSERT_EQ(page.tiles().size(), 3U);
    for (const CategoryItemScript* tile : page.tiles()) EXPECT_TRUE(tile->showsCover()) << tile->title->label->text;
    EXPECT_FALSE(page.retryPanel->activeSelf());
}

TEST_P(MenuPagesScreenshot, AListPageOpensOverTheCategories) {
    makeEngine("file://" + kCatalogue.string());
    MenuPageScript::openInList() = true;
    const Picture picture =
        shoot("menu_list_page", {{0.6, [this] { categoryPageOf(*engine).tiles().at(0)->onClick(); }}}, 1.6);
    ASSERT_TRUE(picture.loaded());
    ASSERT_NE(openListPage(*engine), nullptr);
}

TEST_P(MenuPagesScreenshot, ACatalogueWithNothingToGiveShowsTheRetryPanel) {
    const TempDir empty;
    makeEngine("file://" + empty.path().string());
    MenuPageScript::openInList() = true;
    const Picture picture = shoot("menu_categories_retry", {});
    ASSERT_TRUE(picture.loaded());
    const CategoryPageScript& page = categoryPageOf(*engine);
    EXPECT_TRUE(page.retryPanel->activeSelf());
    // The retry button's green in the middle of the window.
    EXPECT_GT(shareNear(picture, {0, 200, 140}, 0.35, 0.45, 0.65, 0.62), 0.05) << "the retry button";
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuPagesScreenshot,
                         ::testing::Values(std::make_tuple(540, 960), std::make_tuple(900, 1600),
                                           std::make_tuple(1280, 720), std::make_tuple(1920, 1080)),
                         [](const auto& info) {
                             return std::to_string(std::get<0>(info.param)) + "x" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace beatfall::testing
