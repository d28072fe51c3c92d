// The menu's home page as the player sees it: drawn by the SDL2 backend under SDL's offscreen driver at the
// smallest window and a larger one, written to PNG and read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/rules/AdLoadChains.h"
#include "economy/rules/DBUtils.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "game/ConfigData.h"
#include "game/EngineBindings.h"
#include "home/rules/UnlimitedHeartConversion.h"
#include "support/ScriptedNativeAdService.h"
#include "support/MainPageScene.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"
#include "wheel/FortuneWheelManager.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall {
namespace {

using testing::Picture;
using testing::Rgb;

// Colours the pages are expected to show at the points tested below. They are compared with a
// tolerance of 40, which leaves room for shading and smoothed edges.
constexpr Rgb kGold{255, 205, 60};
constexpr Rgb kVideo{0, 150, 255};
constexpr Rgb kQuit{240, 60, 100};
constexpr Rgb kGo{0, 200, 140};
constexpr Rgb kLeave{120, 90, 200};

// The sum of the three channels, from 0 for black to 765 for white.
int brightness(Rgb color) { return color.r + color.g + color.b; }

// Every test runs once for each window size; the parameter is the width and the height in pixels.
class MainPageScreenshotTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    // The members are built in the order of their declaration, so the folder already exists when
    // the engine's data path is put into it. The bindings need a running engine and come after it,
    // and the wheel's static call comes last, when the engine and its bindings are in place.
    MainPageScreenshotTest() {
        EngineOptions options;
        options.paths.dataDir = folder / "data";
        options.paths.assetsDir = Paths::defaultAssetsDir();
        options.screenWidth = GetParam().first;
        options.screenHeight = GetParam().second;
        engine = std::make_unique<Engine>(options);
        bindings = std::make_unique<EngineBindings>(*engine);
        // As the first launch does: no free spin in the first day.
        FortuneWheelTimer::updateLastWheelTurn();
    }

    // Anything the page should show, such as a stored setting or a loaded ad, must be in place
    // before this call, since it loads the scene and draws it in one go. The window gets the same
    // size as the engine's screen, on which at() relies.
    Picture shoot(const std::string& name, testing::MainPageScene::Services services = {}) {
        testing::MainPageScene::registerWith(*engine, services);
        engine->screens().load(testing::MainPageScene::kScreenName);
        const auto [width, height] = GetParam();
        const auto file = folder / (name + "-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
        SdlBackendOptions window;
        window.width = width;
        window.height = height;
        EXPECT_TRUE(testing::shootEngine(*engine, file, 1.0, window));
        return Picture(file);
    }

    // The colour at a point of the reference canvas, in a window of the test's size.
    static Rgb at(const Picture& picture, float x, float y) {
        // The reference canvas is 1080 wide, has its origin in the middle and counts y upwards,
        // while a picture starts at the top left and counts y downwards. In the 540x960 window the
        // scale is 0.5, so the point (45, 150) is read at x = 270 + 22.5, cut to 292, and y = 480
        // - 75 = 405.
        const float scale = static_cast<float>(picture.width()) / 1080.0F;
        return picture.at(static_cast<int>(picture.width() / 2.0F + x * scale),
                          static_cast<int>(picture.height() / 2.0F - y * scale));
    }

    // Destroyed from the last to the first: the bindings before the engine they refer to, and the
    // folder after the engine that keeps its data there.
    testing::TempDir folder;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<EngineBindings> bindings;
};

TEST_P(MainPageScreenshotTest, AFreshPlayersHomePage) {
    const Picture picture = shoot("home-fresh");
    ASSERT_TRUE(picture.loaded());
    EXPECT_TRUE(testing::near(at(picture, 45, 150), kGold, 40)) << "the wheel's golden hub";
    EXPECT_TRUE(testing::near(at(picture, -180, -240), kVideo, 40)) << "the reward video's blue button";
    EXPECT_TRUE(testing::near(at(picture, -490, -590), kQuit, 40)) << "the quit button, at the left end of the row";
    // This point lies close to the one where the next test finds the ad's green button. A sum
    // below 150 of 765 means only the dark background shows there.
    EXPECT_LT(brightness(at(picture, -360, -390)), 150) << "no native ad: its panel stays hidden";
}

TEST_P(MainPageScreenshotTest, TheHomePageWithItsNativeAd) {
    ScriptedNativeAdService natives;
    natives.stock("mainPageNativePlacement", NativeAd{.id = "house-1",
                                                      .title = "بیت فال پلاس",
                                                      .description = "آهنگ های تازه هر هفته، بدون تبلیغ",
                                                      .callToAction = "نصب کن",
                                                      .iconUrl = "shape:star"});
    // Has to be set before the ads are loaded. The answer then arrives within the call, and the
    // check that the ad is there can follow without running any frames.
    natives.completions().setImmediate(true);
    AdLoadChains ads(natives, nullptr, AdPlacements{});
    ads.loadChangeTabAds();
    ASSERT_TRUE(ads.mainPageNativeAd());
    DBUtils::setTrustedScore(128450);
    // The scene gets bare pointers to these two locals, which live until the end of the test and
    // so outlast the picture.
    const Picture picture = shoot("home-native-ad", {.ads = &ads, .adService = &natives});
    ASSERT_TRUE(picture.loaded());
    EXPECT_TRUE(testing::near(at(picture, -360, -376), kGo, 40)) << "the ad's green call to action";
}

TEST_P(MainPageScreenshotTest, TheHomePageWithTheAnnouncement) {
    // The price is needed although the test is about the dialog, because an answer without a
    // heart60Price is refused and would announce nothing. Saving before the page loads means that
    // the text is already known when the page asks for it.
    ASSERT_TRUE(ConfigData::saveConfig(
        R"({"heart60Price": 90, "dialog": "آهنگ های تازه رسید! این هفته با هر بازی سکه دو برابر بگیر"})"));
    const Picture picture = shoot("home-popup");
    ASSERT_TRUE(picture.loaded());
    EXPECT_TRUE(testing::near(at(picture, -150, -300), kLeave, 40)) << "the popup's close button";
    // The fresh page shows the video button's blue at this very point, so its absence shows that
    // the popup lies over the page and not beside it.
    EXPECT_FALSE(testing::near(at(picture, -180, -240), kVideo, 40)) << "the page below is covered";
}

TEST_P(MainPageScreenshotTest, TheHomePageWithTheConversionPanel) {
    // The panel depends on this stored number, so it is written before the page is loaded.
    engine->preferences().setInt(UnlimitedHeartConversion::kKey, 1);
    const Picture picture = shoot("home-conversion");
    ASSERT_TRUE(picture.loaded());
    EXPECT_TRUE(testing::near(at(picture, -240, -300), kGo, 40)) << "the conversion's green button";
    EXPECT_FALSE(testing::near(at(picture, -180, -240), kVideo, 40)) << "the page below is covered";
}

// The two sizes have the same proportions, so a layout that scales properly puts each tested point
// on the same element in both.
INSTANTIATE_TEST_SUITE_P(Windows, MainPageScreenshotTest, ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // size is joined with an "x", as in 540x960.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace beatfall
