// The house video and the leaderboard panel as the player sees them: drawn by the SDL2 backend under SDL's
// offscreen driver, written to PNG and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ads/HouseVideoOverlay.h"
#include "ads/NativeAdDialogScript.h"
#include "ads/NetworkNativeAd.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/storage/PreferenceStore.h"
#include "game/EngineBindings.h"
#include "home/LeaderboardPanel.h"
#include "services/HouseNativeAdService.h"
#include "services/HouseVideoService.h"
#include "services/LocalGameServicesClient.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::Picture;
using testing::Rgb;

// Each test builds an engine on a temporary folder, puts one overlay above a bright cyan screen,
// has the SDL backend draw it to a PNG, and measures that picture. The fixture's constructor
// prepares the video driver and the screen below, so an overlay opened afterwards is part of what
// shoot draws. Most checks count the bright or gold pixels in a band of rows instead of comparing
// exact colours, which leaves room for the soft edges of drawn text. A moved text or button needs
// its band or sample point moved with it.
int brightness(Rgb color) { return color.r + color.g + color.b; }

// How many pixels of a band of rows are near white (text) and near the reward gold.
struct Ink {
    int white = 0;
    int gold = 0;
};
// The top and left edges are included, the bottom and right ones are not. White needs a channel
// sum above 690 of 765, an average above 230. Gold can reach at most 255 + 224 + 109 = 588, so no
// pixel counts as both.
Ink inkIn(const Picture& picture, int top, int bottom, int left = 0, int right = 540) {
    Ink ink;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const Rgb seen = picture.at(x, y);
            if (brightness(seen) > 690) ++ink.white;
            if (seen.r > 220 && seen.g > 170 && seen.g < 225 && seen.b < 110) ++ink.gold;
        }
    }
    return ink;
}

class OverlayScreenshotTest : public ::testing::Test {
protected:
    OverlayScreenshotTest() {
        // SDL reads this variable when its video starts, so it must be set before shoot creates a
        // backend. The last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        EngineOptions options;
        options.paths.dataDir = folder / "data";
        options.paths.assetsDir = Paths::defaultAssetsDir();
        engine = std::make_unique<Engine>(options);
        bindings = std::make_unique<EngineBindings>(*engine);
        // A stand-in screen below, as bright as the play screen's lanes, that the overlays must hide.
        engine->screens().registerScreen("below", ScreenDefinition{{}, [](Scene& scene) {
                                                                       Node& lanes = scene.canvas().addChild("Lanes");
                                                                       lanes.sprite =
                                                                           Sprite{.shape = Shape::Rect,
                                                                                  .size = {1080, 1920},
                                                                                  .color = Color::rgb255(0, 216, 255)};
                                                                   }});
        engine->screens().load("below");
    }
    ~OverlayScreenshotTest() override { unsetenv("SDL_VIDEODRIVER"); }

    Picture shoot(const std::string& name, double at) {
        SdlBackendOptions options;
        options.screenshotFile = folder / (name + ".png");
        options.screenshotAt = at;
        options.renderDrivers = {"software"};
        SdlBackend backend(*engine, options);
        // This only records a failure, because gtest's ASSERT needs a function returning void.
        // Callers therefore assert that the picture loaded before they read its pixels.
        EXPECT_EQ(backend.run(), 0);
        testing::keepForViewing(*options.screenshotFile);
        return Picture(*options.screenshotFile);
    }

    // Declared first and so destroyed last: the engine's data directory lies inside this folder,
    // and the bindings refer to the engine.
    testing::TempDir folder;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<EngineBindings> bindings;
};

TEST_F(OverlayScreenshotTest, TheHouseVideoCoversTheScreenWithItsCardCountdownAndCloseButton) {
    HouseVideoOverlay& overlay = HouseVideoOverlay::create(*engine, "آموزش");
    HouseVideoService service(HouseVideoMode::Ready, &overlay);
    bool closed = false;
    service.request("freeCoinPlacement",
                    RewardedVideoListener{.onClosed = [&](const std::string&, bool) { closed = true; }});
    const Picture picture = shoot("house-video", 3.0);
    ASSERT_TRUE(picture.loaded());
    EXPECT_FALSE(closed);
    // The bright screen below is hidden: its cyan shows nowhere in the corners.
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{530, 950}, std::pair{5, 950}}) {
        // Uncovered cyan sums to 0 + 216 + 255 = 471. A cover letting even a third of it through,
        // about 157, would fail.
        EXPECT_LT(brightness(picture.at(x, y)), 120) << x << "," << y;
    }
    const Ink title = inkIn(picture, 470, 530);
    EXPECT_GT(title.white, 150) << "the song's title";
    const Ink countdown = inkIn(picture, 670, 720);
    EXPECT_GT(countdown.gold, 100) << "the countdown";
    const Ink close = inkIn(picture, 50, 120, 430, 530);
    EXPECT_GT(close.white, 40) << "the close button's cross";
}

TEST_F(OverlayScreenshotTest, TheLeaderboardPanelShowsTheBestAndTheTotalInPersianDigits) {
    LocalGameServicesClient client(engine->preferences(), engine->mainThread());
    LeaderboardPanel& panel = LeaderboardPanel::create(*engine, client);
    client.reportScore(12'480, "CgkI4ZqH8vYFEAIQAQ", {});
    client.reportScore(3'020, "CgkI4ZqH8vYFEAIQAg", {});
    client.showLeaderboard("CgkI4ZqH8vYFEAIQAQ");
    // The best is the larger score, 12480, while the total adds both boards: 12480 + 3020 = 15500.
    EXPECT_EQ(panel.bestText(), "۱۲۴۸۰");
    EXPECT_EQ(panel.totalText(), "۱۵۵۰۰");
    const Picture picture = shoot("leaderboard", 0.5);
    ASSERT_TRUE(picture.loaded());
    EXPECT_LT(brightness(picture.at(5, 5)), 200) << "the screen below is dimmed";
    const Ink best = inkIn(picture, 470, 505);
    EXPECT_GT(best.gold, 100) << "the best, in gold";
    const Ink total = inkIn(picture, 575, 610);
    EXPECT_GT(total.white, 100) << "the total";
}

// A house ad in the full-screen dialog over the dimmed screen: its picture, icon, headline and description on the
// card, the action in green and the close button above.
TEST_F(OverlayScreenshotTest, TheNativeAdDialogLaysAHouseAdOutOverTheDimmedScreen) {
    HouseNativeAdService ads(engine->paths().assetsDir / "ads" / "inventory.json", engine->platform(),
                             engine->mainThread());
    // Declared after the service it refers to, so it is destroyed first. The dialog gets a bare
    // pointer, so this owner has to last until the picture is taken.
    std::unique_ptr<NetworkNativeAd> ad;
    ads.load("afterLevel", [&](const NativeAd& loaded) { ad = std::make_unique<NetworkNativeAd>(loaded, ads); }, {});
    // An answer posted to the main thread arrives only when the pending work is run, which has to
    // happen before the check below.
    engine->mainThread().runPending();
    ASSERT_NE(ad, nullptr);
    NativeAdDialogScript& dialog = NativeAdDialogScript::build(engine->screens().persistent().canvas());
    dialog.showAd(ad.get(), true);
    const Picture picture = shoot("native-ad", 0.5);
    ASSERT_TRUE(picture.loaded());
    const Rgb corner = picture.at(5, 5);
    EXPECT_LT(brightness(corner), 200) << "the screen below is dimmed";
    // The cyan below has blue 255 and red 0, so a neutral dimming leaves blue ahead; an opaque
    // grey or black cover would make the two equal.
    EXPECT_GT(corner.b, corner.r) << "but shows through";
    EXPECT_GT(inkIn(picture, 535, 575, 60, 400).white, 150) << "the headline";
    int described = 0;
    for (int y = 615; y < 675; ++y) {
        // The limit is 450 here because inkIn's 690 would miss this softer white.
        for (int x = 60; x < 480; ++x) described += brightness(picture.at(x, y)) > 450 ? 1 : 0;
    }
    EXPECT_GT(described, 300) << "the description, in the soft white of the panels' texts";
    const Rgb action = picture.at(170, 740);
    EXPECT_TRUE(action.g > 170 && action.r < 40 && action.b > 110 && action.b < 170) << "the green action button";
}

}  // namespace
}  // namespace beatfall
