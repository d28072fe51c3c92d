#include "screens/MenuScreenLayout.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "catalogue/CategoryChooserScript.h"
#include "economy/HeartDialogScript.h"
#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameContext.h"
#include "game/PlayerTexts.h"
#include "screens/FirstSceneScript.h"
#include "screens/MenuAdDialog.h"
#include "screens/MenuPanelsLayout.h"
#include "screens/MenuScreenServices.h"
#include "screens/MusicListLayout.h"
#include "screens/PlayOpening.h"
#include "screens/SettingsScreenLayout.h"
#include "screens/ViewKit.h"
#include "screens/WalletBarView.h"
#include "shell/FortuneWheelManager.h"
#include "shell/IntroAudioScript.h"
#include "shell/NativeAdDialogScript.h"
#include "shell/ShellLook.h"
#include "shell/rules/CountdownText.h"
#include "shell/rules/PersianDigits.h"

namespace beatfall {
namespace {

constexpr float kCategoriesFromTop = 250;
constexpr float kListFromTop = 320;
constexpr float kButtonsHeight = 200;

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

// The top of the canvas (it is at least the reference height; taller windows show more of the list).
float canvasTop(const Engine& engine) { return std::max(Canvas::kReferenceHeight, engine.canvas().area().y) / 2; }

}  // namespace

void MenuScreenLayout::registerWith(Engine& engine) {
    if (engine.screens().hasScreen(kScreenName)) return;
    engine.screens().registerScreen(kScreenName, ScreenDefinition{{}, &MenuScreenLayout::build});
}

void MenuScreenLayout::build(Scene& scene) {
    Engine& engine = scene.engine();
    Node& canvas = scene.canvas();
    ViewKit::addBackdrop(canvas);
    const float top = canvasTop(engine);

    Node& chooserNode = canvas.addChild("Categories");
    chooserNode.position = {0, top - kCategoriesFromTop};
    auto& chooser = chooserNode.addComponent<CategoryChooserScript>();

    // The list fills what the categories above and the buttons below leave.
    const float listTop = top - kListFromTop;
    const float listBottom = -top + kButtonsHeight;
    MusicListLayout::Options list;
    list.position = {0, (listTop + listBottom) / 2};
    list.size = {Canvas::kReferenceWidth, listTop - listBottom};
    list.musicListAds = MenuScreenServices::musicListAds();
    list.adService = MenuScreenServices::nativeAds();
    chooser.controller = &MusicListLayout::build(engine, canvas, list);

    const float buttonsY = -top + kButtonsHeight / 2;
    const auto barButton = [buttonsY](Node& parent, const char* name, float x, Color color, std::string_view text,
                                      std::function<void()> onClick) -> Node& {
        Node& button = ViewKit::addButton(parent, name, {x, buttonsY}, {240, 120}, color, text, std::move(onClick));
        button.order = 11;
        button.find("Caption")->label->fontSize = 34;
        return button;
    };
    ViewKit::addShape(canvas, "ButtonsBar", Shape::Rect, {0, buttonsY - 40},
                      {Canvas::kReferenceWidth * 2, kButtonsHeight + 80}, ShellLook::kDusk)
        .order = 10;
    // Four buttons along the bar, read right to left: the tutorial, the settings, the store, the wheel.
    const MenuPanelsLayout::Panels panels = MenuPanelsLayout::build(engine, canvas, WalletBarView::build(canvas));
    MusicListLayout::offerHeartsWith(*chooser.controller, *panels.noHeart);
    Node& tutorial = barButton(canvas, "PlayTutorial", 390, ViewKit::kGoColor, PlayerTexts::kPlayTutorial,
                               [&engine] { PlayOpening::openTutorial(engine); });
    tutorial.button->isDefault = true;
    barButton(canvas, "Store", -130, Color::rgb255(255, 170, 0), PlayerTexts::kStore,
              [store = panels.store] { store->onHeartCountClick(); });
    barButton(canvas, "Wheel", -390, Color::rgb255(0, 150, 255), PlayerTexts::kWheel, [&engine, wheel = panels.wheel] {
        if (wheel->showIfNeeded()) return;
        engine.platform().toast(PersianDigits::of(CountdownText::of(wheel->getRemainingTimeInSecond())));
    });
    barButton(canvas, "Settings", 130, ViewKit::kDialogRim.withAlpha(0.85F), PlayerTexts::kSettings, [&engine] {
        SettingsScreenLayout::registerWith(engine);
        engine.screens().load(SettingsScreenLayout::kScreenName);
    });
    canvas.addChild("MenuMusic").addComponent<MenuMusicStarter>();
    canvas.addChild("MenuReached").addComponent<MenuReachedMark>();
    MenuAdDialog::showAfterLevelAd(NativeAdDialogScript::build(canvas));
}

}  // namespace beatfall
