// The menu's frame as a player sees it, drawn by the SDL2 backend under SDL's offscreen driver at 540x960 and in
// a larger window: each tab lit in turn over its pane, the categories with their covers, and the retry panel when
// the server has nothing to give.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ads/MyAdLoader.h"
#include "ads/rules/AdPlacements.h"
#include "catalogue/DownloadHelper.h"
#include "catalogue/rules/ContentAddresses.h"
#include "economy/HeartDialogScript.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlBackend.h"
#include "game/EngineBindings.h"
#include "menu/MenuPageScript.h"
#include "support/ScriptedNativeAdService.h"
#include "support/MenuPages.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"
#include "support/TimedSteps.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall::testing {
namespace {

const std::filesystem::path kCatalogue = BEATFALL_CATALOGUE_DIR;
constexpr Rgb kLit{0, 216, 255};
// The tab bar's ground (PanelLook::kDusk).
constexpr Rgb kDusk{22, 12, 42};

class MenuPagesScreenshot : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    // A fresh engine on the test's data folder, as a new launch makes.
    void makeEngine(const std::string& content) {
        bindings.reset();
        engine.reset();
        engine = std::make_unique<Engine>(menuEngineOptions(folder / "data", content));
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

    // The share of a box of canvas units near a colour.
    double canvasShareNear(const Picture& picture, Rgb wanted, float left, float right, float bottom, float top) const {
        const Vec2 from = engine->canvas().canvasToScreen({left, top});
        const Vec2 to = engine->canvas().canvasToScreen({right, bottom});
        return windowShareNear(picture, wanted, static_cast<int>(from.x), static_cast<int>(from.y),
                               static_cast<int>(to.x), static_cast<int>(to.y), 60);
    }
    // The pixels of white text (the dialogs' texts, soft or not) in a box of canvas units: the panels, the action
    // button's green and the mark's gold are darker in one channel at least.
    int brightPixels(const Picture& picture, float left, float right, float bottom, float top) const {
        const Vec2 from = engine->canvas().canvasToScreen({left, top});
        const Vec2 to = engine->canvas().canvasToScreen({right, bottom});
        int count = 0;
        for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y) {
            for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
                const Rgb pixel = picture.at(x, y);
                count += std::min({pixel.r, pixel.g, pixel.b}) > 150 ? 1 : 0;
            }
        }
        return count;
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

// The keyboard's ring round the yellow tile: gold between dark edges, so it shows on the tile's yellow rim.
TEST_P(MenuPagesScreenshot, TheFocusRingShowsOnTheYellowCategoryTile) {
    makeEngine("file://" + kCatalogue.string());
    MenuPageScript::openInList() = true;
    std::vector<std::pair<double, std::function<void()>>> steps;
    for (int press = 0; press < 16; ++press) {
        steps.emplace_back(0.8 + 0.05 * press, [this] {
            const Node* yellow = &categoryPageOf(*engine).tiles().at(1)->node();
            if (engine->focusedButton() != yellow) engine->input().pressKey("Tab");
        });
    }
    const Picture picture = shoot("menu_categories_focus", std::move(steps), 1.8);
    ASSERT_TRUE(picture.loaded());
    const Node& tile = categoryPageOf(*engine).tiles().at(1)->node();
    ASSERT_EQ(engine->focusedButton(), &tile);
    // The tile's yellow rim runs from its box to 12 units out: the ring's gold and its inner dark edge cross it.
    const Vec2 at = engine->canvas().positionOf(tile);
    const float edge = tile.button->size.y / 2;
    EXPECT_GT(canvasShareNear(picture, {10, 6, 24}, at.x - 80, at.x + 80, at.y + edge - 1, at.y + edge + 10), 0.15)
        << "the ring's dark edge on the rim";
    EXPECT_GT(canvasShareNear(picture, {255, 205, 60}, at.x - 80, at.x + 80, at.y + edge - 1, at.y + edge + 12), 0.15)
        << "the ring's gold";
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

// The main page's native ad with the longest house description, on home and over the categories: its text wraps
// inside the panel, right of the action button, and leaves the panel's rim and the button clear.
TEST_P(MenuPagesScreenshot, TheNativeAdsTextStaysInItsBoxOnHomeAndTheCategories) {
    for (const bool inList : {false, true}) {
        SCOPED_TRACE(inList ? "the categories" : "home");
        makeEngine("file://" + kCatalogue.string());
        ScriptedNativeAdService natives;
        natives.completions().setImmediate(true);
        natives.stock(AdPlacements::fromSettings(engine->settings()).mainPageNativePlacement,
                      {.id = "house-tutorial",
                       .title = "آموزش را دوباره بنواز",
                       .description = "ریتم آهنگ آموزش را با سرعت بیشتر بزن و ستاره‌های تازه بگیر.",
                       .callToAction = "بزن بریم",
                       .iconUrl = "shape:star"});
        MyAdLoader::createIn(engine->screens().persistent(), natives, nullptr).loadChangeTabAds();
        MenuPageScript::openInList() = inList;
        // The last heart spent: the wallet's countdown shows below the hearts.
        while (HeartUtils::decreaseHeart()) {
        }
        const Picture picture = shoot(inList ? "menu_categories_ad" : "menu_home_ad", {}, 1.5);
        ASSERT_TRUE(picture.loaded());
        Node* panel = engine->screens().current()->canvas().find(
            std::string(inList ? MenuScreenLayout::kCategoryPane : MenuScreenLayout::kHomePane) + "/nativeAdPanel");
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->activeInHierarchy());
        const Node& action = *panel->find("CTA");
        const Node& description = *panel->find("nativeAdBtnSubtitle");
        const Vec2 button = engine->canvas().positionOf(action);
        const float rows = engine->canvas().positionOf(description).y;
        const float buttonRight = button.x + action.sprite->size.x / 2;
        const float panelLeft = engine->canvas().positionOf(*panel).x - panel->sprite->size.x / 2;
        // The description's two lines, in the rows below the headline.
        auto textIn = [&](float left, float right) { return brightPixels(picture, left, right, rows - 40, rows + 22); };
        EXPECT_GT(textIn(buttonRight + 30, buttonRight + 400), 50) << "the description is drawn";
        EXPECT_EQ(textIn(buttonRight + 2, buttonRight + 22), 0) << "a gap between the description and the button";
        EXPECT_EQ(textIn(panelLeft + 12, button.x - action.sprite->size.x / 2 - 2), 0) << "nothing left of the button";
        if (inList) continue;
        // The heart countdown between the wallet and the score card, clear of the card's rim.
        const Node& countdown = *engine->screens().current()->canvas().find("walletBar/HeartTimer");
        ASSERT_TRUE(countdown.activeInHierarchy());
        const Node& card = *engine->screens().current()->canvas().find(MenuScreenLayout::kHomePane)->find("ScoreCard");
        const float cardTop = engine->canvas().positionOf(card).y + card.sprite->size.y / 2;
        const Vec2 at = engine->canvas().positionOf(countdown);
        const Color red = countdown.label->color;
        const Rgb heart{static_cast<int>(red.r * 255), static_cast<int>(red.g * 255), static_cast<int>(red.b * 255)};
        EXPECT_GT(canvasShareNear(picture, heart, at.x - 60, at.x + 60, at.y - 10, at.y + 10), 0.05)
            << "the countdown is drawn";
        EXPECT_LT(canvasShareNear(picture, heart, at.x - 90, at.x + 90, cardTop - 8, cardTop + 4), 0.01)
            << "the countdown ends above the card";
    }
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
