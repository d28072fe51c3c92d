// The store's tabs, the no-heart dialog, the fortune wheel and the booster panel as a player sees them: the SDL2
// backend renders them under SDL's offscreen driver at 540x960, and the pictures are read back from their PNGs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AutoPlayer.h"
#include "economy/HeartDialogScript.h"
#include "economy/NoHeartDialogScript.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlBackend.h"
#include "game/EngineBindings.h"
#include "level/CameraScript.h"
#include "play/BoosterPanelScript.h"
#include "screens/MenuScreenLayout.h"
#include "screens/PlayScreenLayout.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"
#include "wheel/FortuneWheelManager.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall::testing {
namespace {

constexpr Rgb kBuy{255, 170, 0};
constexpr Rgb kGo{0, 200, 140};
constexpr Rgb kRim{255, 38, 240};
constexpr Rgb kGold{255, 205, 60};

// Runs each action once, in the frame the engine's clock reaches its moment, on the current screen's canvas.
class Moments : public Component {
public:
    using Action = std::function<void(Node& canvas)>;
    explicit Moments(std::vector<std::pair<double, Action>> actions) : actions_(std::move(actions)) {}
    void update() override {
        Scene* current = engine().screens().current();
        if (current == nullptr) return;
        std::erase_if(actions_, [&](std::pair<double, Action>& action) {
            if (engine().time().realTime() < action.first) return false;
            action.second(current->canvas());
            return true;
        });
    }

private:
    std::vector<std::pair<double, Action>> actions_;
};

template <typename T>
T& script(Node& canvas, const char* holder) {
    return *canvas.find(holder)->getComponent<T>();
}

// The pixel of a canvas point on the 540 x 960 window.
Rgb pixelAt(const Picture& picture, float x, float y) {
    return picture.at(static_cast<int>(270 + x / 2), static_cast<int>(480 - y / 2));
}

int pixelsNear(const Picture& picture, Rgb color, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) count += near(picture.at(x, y), color, 14) ? 1 : 0;
    }
    return count;
}

class MenuPanelsScreenshot : public ::testing::Test {
protected:
    MenuPanelsScreenshot() { fresh(); }

    // A new game on a new data folder, with some coins in the wallet.
    void fresh() {
        bindings.reset();
        engine.reset();
        folder = std::make_unique<TempDir>();
        EngineOptions options;
        options.paths.dataDir = *folder / "data";
        options.paths.assetsDir = Paths::defaultAssetsDir();
        engine = std::make_unique<Engine>(options);
        bindings = std::make_unique<EngineBindings>(*engine);
        HeartUtils::increaseCoin(480, false);
    }

    Picture shoot(const std::string& screen, const std::string& name, double at,
                  std::vector<std::pair<double, Moments::Action>> actions) {
        engine->screens().persistent().world().addChild("Moments").addComponent<Moments>(std::move(actions));
        engine->screens().load(screen);
        const std::filesystem::path file = *folder / (name + ".png");
        EXPECT_TRUE(shootEngine(*engine, file, at));
        return Picture(file);
    }

    Picture shootMenu(const std::string& name, double at, std::vector<std::pair<double, Moments::Action>> actions) {
        FortuneWheelTimer::updateLastWheelTurn();  // as the first launch does: no free spin over the menu
        MenuScreenLayout::registerWith(*engine);
        return shoot(MenuScreenLayout::kScreenName, name, at, std::move(actions));
    }

    Picture shootStoreTab(HeartDialogScript::Tab tab, const std::string& name) {
        return shootMenu(name, 0.6,
                         {{0.2, [tab](Node& canvas) { script<HeartDialogScript>(canvas, "store").open(tab); }}});
    }

    std::unique_ptr<TempDir> folder;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<EngineBindings> bindings;
};

// Each tab: its highlight in the dialogs' rim colour at its place in the strip, read right to left, and its offers'
// orange buy buttons (the coins tab's one free video).
TEST_F(MenuPanelsScreenshot, EachStoreTabShowsItsHighlightAndItsOffers) {
    struct Case {
        HeartDialogScript::Tab tab;
        const char* name;
        int minimumButtonPixels;
    };
    for (const Case& c : {Case{HeartDialogScript::Tab::Coins, "store_coins", 2000},
                          Case{HeartDialogScript::Tab::Hearts, "store_hearts", 8000},
                          Case{HeartDialogScript::Tab::Boosters, "store_boosters", 5000},
                          Case{HeartDialogScript::Tab::Items, "store_items", 8000}}) {
        SCOPED_TRACE(c.name);
        fresh();
        const Picture picture = shootStoreTab(c.tab, c.name);
        ASSERT_TRUE(picture.loaded());
        const float tabX = 345.0F - 230.0F * static_cast<float>(c.tab);
        // On the menu the store's face sits above the tab bar.
        const float faceY = engine->screens().current()->canvas().find("store/bacground/Face")->position.y;
        EXPECT_TRUE(near(pixelAt(picture, tabX, faceY + 750 - 200 + 38), kRim, 40)) << "the chosen tab's highlight";
        EXPECT_GT(pixelsNear(picture, kBuy, 0, 200, 540, 850), c.minimumButtonPixels) << "the buy buttons";
    }
}

TEST_F(MenuPanelsScreenshot, TheNoHeartDialogOffersTheStoreAndAVideo) {
    const Picture picture =
        shootMenu("no_heart", 0.6,
                  {{0.2, [](Node& canvas) { script<NoHeartDialogScript>(canvas, "noHeartDialog").show([] {}); }}});
    ASSERT_TRUE(picture.loaded());
    EXPECT_TRUE(near(pixelAt(picture, 200, -90), kBuy, 14)) << "the store button";
    EXPECT_TRUE(near(pixelAt(picture, 200, -250), Rgb{0, 150, 255}, 14)) << "the video button";
}

void spin(Node& canvas) {
    auto& wheel = script<FortuneWheelManager>(canvas, "fortuneWheel");
    wheel.show();
    wheel.TurnWheel();
}

// Mid-spin: the wheel has turned part of the way under the gold pointer, the spin button dimmed.
TEST_F(MenuPanelsScreenshot, TheWheelMidSpin) {
    const Picture picture = shootMenu("wheel_spinning", 1.8, {{0.2, spin}});
    ASSERT_TRUE(picture.loaded());
    EXPECT_TRUE(near(pixelAt(picture, 0, 110 + 400 + 25), kGold, 30)) << "the gold pointer over the wheel";
    EXPECT_TRUE(near(pixelAt(picture, 0, 110), kGold, 30)) << "the wheel's hub";
    EXPECT_GT(pixelsNear(picture, Rgb{255, 255, 255}, 0, 100, 540, 560), 300) << "the sectors' amounts";
}

// After the spin the reward has been counted up in gold where the spin button was.
TEST_F(MenuPanelsScreenshot, TheWheelAfterItsSpin) {
    const Picture picture = shootMenu("wheel_after", 5.8, {{0.2, spin}});
    ASSERT_TRUE(picture.loaded());
    EXPECT_GT(pixelsNear(picture, kGold, 100, 660, 440, 780), 1500) << "the reward's picture and its count";
    EXPECT_EQ(pixelsNear(picture, kGo, 100, 660, 440, 780), 0) << "no spin button any more";
}

// Before the play: the three toggles, the chosen one ringed in gold, each with the wallet's count.
TEST_F(MenuPanelsScreenshot, TheBoosterPanelBeforeAPlay) {
    HeartUtils::increaseFastBooster(2);
    HeartUtils::increaseShieldBooster(1);
    HeartUtils::increaseErrorBooster(3);
    MusicItem level;
    level.id = 5;
    level.beatList = {40000};
    level.endTime = 50000;
    CameraScript::setPlayRequest(
        PlayRequest{.level = level, .msl = 30000, .audioClip = AutoPlayer::silentClipFor(level), .difficulty = Difficulty::easy()});
    registerPlayScreen(*engine);
    const Picture picture =
        shoot(PlayScreenLayout::kScreenName, "booster_panel", 0.8,
              {{0.3, [](Node& canvas) { script<BoosterPanelScript>(canvas, "boosters").onFastBoosterClicked(); }}});
    ASSERT_TRUE(picture.loaded());
    EXPECT_TRUE(near(pixelAt(picture, 270, -490 + 98), kGold, 40)) << "the chosen fast toggle's ring";
    EXPECT_FALSE(near(pixelAt(picture, 0, -490 + 98), kGold, 40)) << "the shield is not chosen";
    EXPECT_GT(pixelsNear(picture, kGo, 0, 640, 540, 860), 300) << "the count badges";
}

}  // namespace
}  // namespace beatfall::testing
