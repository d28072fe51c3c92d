// The list page of the menu as a player sees it, drawn by the SDL2 backend under SDL's offscreen driver: the wallet
// at the top, a category's title and music list in its row states, the difficulty panel over it, the tab bar below.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ads/MyAdLoader.h"
#include "catalogue/DownloadHelper.h"
#include "catalogue/ListController.h"
#include "catalogue/rules/ContentAddresses.h"
#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlBackend.h"
#include "game/ContentCache.h"
#include "game/EngineBindings.h"
#include "menu/MenuPageScript.h"
#include "screens/MenuScreenLayout.h"
#include "support/ScriptedNativeAdService.h"
#include "support/MenuPages.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"
#include "support/TimedSteps.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall::testing {
namespace {

const std::filesystem::path kCatalogue = BEATFALL_CATALOGUE_DIR;

// A song of the catalogue put on the device as its download would leave it.
void putOnDevice(std::int32_t id, const std::string& title) {
    const ContentCache cache = ContentCache::onDevice();
    const std::string name = std::to_string(id);
    std::filesystem::copy_file(kCatalogue / "musics" / (name + ".mp3"), cache.musicFile(id));
    std::filesystem::copy_file(kCatalogue / "previews" / (name + ".mp3"), cache.previewFile(id));
    std::filesystem::copy_file(kCatalogue / "levels" / (name + ".txt"), cache.metadataFile(id));
    MusicItemWrapper entry;
    entry.id = id;
    entry.title = title;
    DBUtils::insertMusicInDb(entry);
}

ListController& listIn(Engine& engine) { return *openList(engine); }

// The list tab, then the category's tile, as the player's taps open its list page.
std::vector<std::pair<double, std::function<void()>>> openCategory(Engine& engine, std::size_t category) {
    return {{0.1, [&engine] { pressTab(engine, "ListTab"); }},
            {0.4, [&engine, category] { categoryPageOf(engine).tiles().at(category)->onClick(); }}};
}

class MenuScreenshot : public ::testing::Test {
protected:
    MenuScreenshot() {
        EngineOptions options;
        options.paths.dataDir = folder / "data";
        options.paths.assetsDir = Paths::defaultAssetsDir();
        options.settings = Settings::load(options.paths.assetsDir / "settings.json");
        options.settings.set(ContentAddresses::kSetting, "file://" + kCatalogue.string());
        engine = std::make_unique<Engine>(options);
        bindings = std::make_unique<EngineBindings>(*engine);
        HeartUtils::increaseHeart(12);
        HeartUtils::increaseCoin(180);
        DownloadHelper::createIn(engine->screens().persistent());
        MenuScreenLayout::registerWith(*engine);
    }

    Picture shoot(const std::string& name, std::vector<std::pair<double, std::function<void()>>> steps, double at) {
        auto& script = engine->screens().persistent().world().addChild("script").addComponent<TimedSteps>();
        script.steps = std::move(steps);
        FortuneWheelTimer::updateLastWheelTurn();  // as the first launch does: no free spin over the menu
        engine->screens().load(MenuScreenLayout::kScreenName);
        SdlBackendOptions window;
        window.width = 540;
        window.height = 1170;
        const std::filesystem::path file = folder / (name + ".png");
        EXPECT_TRUE(shootEngine(*engine, file, at, window));
        return Picture(file);
    }

    int pixelsNear(const Picture& picture, Rgb wanted, int left, int top, int right, int bottom, int tolerance = 30) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (near(picture.at(x, y), wanted, tolerance)) ++count;
            }
        }
        return count;
    }

    TempDir folder;
    ScriptedNativeAdService natives;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<EngineBindings> bindings;
};

// The first category: a song on the device with its start button, the header, songs to download, one that waits
// for stars; the categories above, the tutorial and settings buttons below.
TEST_F(MenuScreenshot, TheMusicListShowsTheSampleCatalogue) {
    putOnDevice(2, "باران بهاری");
    DBUtils::setStarsCount(2, 3);
    // The ad loader's first music-list placement serves one house ad; the others have none.
    natives.completions().setImmediate(true);
    natives.stock(AdPlacements::fromSettings(engine->settings()).musicListNativePlacements[0],
                  {.id = "house",
                   .title = "قلب تمام شد؟",
                   .description = "از فروشگاه قلب و سکه بگیر.",
                   .callToAction = "فروشگاه",
                   .iconUrl = "shape:heart"});
    MyAdLoader::createIn(engine->screens().persistent(), natives, nullptr).loadAppOpenAds();
    const Picture picture = shoot("menu_list", openCategory(*engine, 0), 1.5);
    ASSERT_TRUE(picture.loaded());
    const ListController& list = listIn(*engine);
    ASSERT_GE(list.musicsItemListData().size(), 5U);
    EXPECT_EQ(list.musicsItemListData()[0].id, 2) << "the downloaded song first";
    EXPECT_EQ(list.musicsItemListData()[1].id, MusicItemWrapper::kHeaderRowId);
    EXPECT_EQ(list.numOfNotDownloadedMusic(), 3);
    EXPECT_EQ(openListPage(*engine)->title->label->text, categoryPageOf(*engine).categories().at(0).name);
    // The lit list tab's cyan in the middle of the bottom bar, the back button's magenta at the top right.
    EXPECT_GT(pixelsNear(picture, {0, 216, 255}, 190, 1090, 350, 1165), 1500) << "the list tab";
    EXPECT_GT(pixelsNear(picture, {255, 38, 240}, 400, 130, 540, 190), 1500) << "the back button";
}

// The difficulty panel over the list, opened by the downloaded song's start button.
TEST_F(MenuScreenshot, TheDifficultyPanelOpensOverTheList) {
    putOnDevice(2, "باران بهاری");
    DBUtils::setStarsCount(2, 3);
    auto steps = openCategory(*engine, 0);
    steps.emplace_back(1.0, [this] {
        ListController& list = listIn(*engine);
        list.onStartBtnClicked(list.musicsItemListData().at(0));
    });
    const Picture picture = shoot("menu_difficulty", std::move(steps), 1.6);
    ASSERT_TRUE(picture.loaded());
    EXPECT_TRUE(listIn(*engine).currentPlayingSampleMusicItem().has_value()) << "its preview plays";
}

// The second category: a song for coins, one for a video, two waiting for trophies.
TEST_F(MenuScreenshot, TheLockedSongsOfTheSecondCategory) {
    const Picture picture = shoot("menu_locked", openCategory(*engine, 1), 1.6);
    ASSERT_TRUE(picture.loaded());
    EXPECT_EQ(listIn(*engine).categoryItem()->id, "electronic");
    EXPECT_GT(pixelsNear(picture, {255, 205, 60}, 0, 200, 540, 1000), 300) << "the buy button's gold rim";
}

// The ad loaded for after a play covers the menu as it opens, on the opaque backdrop: the ad's card and its green
// action button, none of the menu's own buttons.
TEST_F(MenuScreenshot, TheAfterLevelAdCoversTheMenuAsItOpens) {
    natives.completions().setImmediate(true);
    natives.stock(AdPlacements::fromSettings(engine->settings()).afterLevelNativePlacement,
                  {.id = "house",
                   .title = "قلب تمام شد؟",
                   .description = "از فروشگاه قلب و سکه بگیر.",
                   .callToAction = "فروشگاه",
                   .iconUrl = "shape:heart",
                   .imageUrl = "shape:heart"});
    MyAdLoader::createIn(engine->screens().persistent(), natives, nullptr).loadMusicOpenAds();
    MenuPageScript::opensAfterPlay() = true;  // as the play's way back to the menu leaves it
    const Picture picture = shoot("menu_after_level_ad", {}, 1.0);
    ASSERT_TRUE(picture.loaded());
    // The action button sits low on the card (canvas y -520: about 2/3 down the 1170-pixel window).
    EXPECT_GT(pixelsNear(picture, {0, 200, 140}, 150, 800, 390, 870), 3000) << "the ad's action button";
    EXPECT_LT(pixelsNear(picture, {0, 200, 140}, 300, 1100, 500, 1150), 100) << "the tutorial button is covered";
}

}  // namespace
}  // namespace beatfall::testing
