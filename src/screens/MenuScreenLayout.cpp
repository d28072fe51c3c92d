#include "screens/MenuScreenLayout.h"

#include <string>

#include "economy/HeartDialogScript.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameContext.h"
#include "game/PlayerTexts.h"
#include "level/ColorUtils.h"
#include "screens/FirstSceneScript.h"
#include "screens/MenuPanelsLayout.h"
#include "screens/PlayOpening.h"
#include "screens/SettingsScreenLayout.h"
#include "screens/ViewKit.h"
#include "screens/WalletBarView.h"
#include "shell/FortuneWheelManager.h"
#include "shell/IntroAudioScript.h"
#include "shell/rules/CountdownText.h"
#include "shell/rules/PersianDigits.h"

namespace beatfall {
namespace {

// Starts the menu music when the menu shows; the player itself lives across screens.
class MenuMusicStarter : public Component {
public:
    void start() override {
        if (IntroAudioScript* music = IntroAudioScript::Instance()) music->PlayMusic();
    }
};

// Once the menu has shown, later launches open it instead of the tutorial.
class MenuReachedMark : public Component {
public:
    void start() override {
        try {
            GameContext::current().store().setInt(FirstSceneScript::PREF_TUTORIAL, 1);
        } catch (const std::exception& error) {
            Log::error("cannot note that the menu was reached: ", error.what());
        }
    }
};

void buildRecord(Node& canvas) {
    Node& record = ViewKit::addShape(canvas, "Record", Shape::Circle, {0, 260}, {560, 560}, Color{0, 0, 0, 1});
    for (int groove = 0; groove < 4; ++groove) {
        const float size = 520.0F - 70.0F * static_cast<float>(groove);
        ViewKit::addShape(record, "Groove" + std::to_string(groove), Shape::Ring, {0, 0}, {size, size},
                          Color{1, 1, 1, 0.09F})
            .sprite->ringWidth = 0.012F;
    }
    ViewKit::addShape(record, "Label", Shape::Circle, {0, 0}, {200, 200}, ViewKit::kDialog);
    ViewKit::addShape(record, "Rim", Shape::Ring, {0, 0}, {210, 210}, ColorUtils::getLaneColor(1)).sprite->ringWidth =
        0.04F;
    ViewKit::addShape(record, "Play", Shape::PlayIcon, {8, 0}, {80, 80}, ViewKit::kGold);
    // Six notes in the lane colours under the record, numbered from the right as the lanes are.
    for (int lane = 0; lane < 6; ++lane) {
        const Vec2 at{-330.0F + 132.0F * static_cast<float>(lane), lane % 2 == 0 ? -330.0F : -290.0F};
        ViewKit::addShape(record, "Note" + std::to_string(lane), Shape::Circle, at, {64, 64},
                          ColorUtils::getLaneColor(6 - lane));
    }
}

}  // namespace

void MenuScreenLayout::registerWith(Engine& engine) {
    if (engine.screens().hasScreen(kScreenName)) return;
    engine.screens().registerScreen(kScreenName, ScreenDefinition{{}, &MenuScreenLayout::build});
}

void MenuScreenLayout::build(Scene& scene) {
    Engine& engine = scene.engine();
    Node& canvas = scene.canvas();
    ViewKit::addBackdrop(canvas);
    buildRecord(canvas);
    ViewKit::addLabel(canvas, "Title", {0, -220}, 110, Color::white(), PlayerTexts::kMenuTitle);
    ViewKit::addButton(canvas, "PlayTutorial", {0, -520}, {620, 150}, ViewKit::kGoColor, PlayerTexts::kPlayTutorial,
                       [&engine] { PlayOpening::openTutorial(engine); })
        .button->isDefault = true;
    ViewKit::addButton(canvas, "Settings", {0, -700}, {460, 120}, ViewKit::kDialogRim.withAlpha(0.85F),
                       PlayerTexts::kSettings, [&engine] {
                           SettingsScreenLayout::registerWith(engine);
                           engine.screens().load(SettingsScreenLayout::kScreenName);
                       });
    const MenuPanelsLayout::Panels panels = MenuPanelsLayout::build(engine, canvas, WalletBarView::build(canvas));
    ViewKit::addButton(canvas, "Store", {200, -850}, {360, 110}, Color::rgb255(255, 170, 0), PlayerTexts::kStore,
                       [store = panels.store] { store->onHeartCountClick(); });
    ViewKit::addButton(
        canvas, "Wheel", {-200, -850}, {360, 110}, Color::rgb255(0, 150, 255), PlayerTexts::kWheel,
        [&engine, wheel = panels.wheel] {
            if (wheel->showIfNeeded()) return;
            engine.platform().toast(PersianDigits::of(CountdownText::of(wheel->getRemainingTimeInSecond())));
        });
    canvas.addChild("MenuMusic").addComponent<MenuMusicStarter>();
    canvas.addChild("MenuReached").addComponent<MenuReachedMark>();
}

}  // namespace beatfall
