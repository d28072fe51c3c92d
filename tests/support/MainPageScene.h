#pragma once

// The menu's home page on a screen of its own for tests: the night backdrop, the wallet bar, the menu's panels
// (store, no-heart dialog, fortune wheel) and the home pane between them, with the services the test gives.
#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "home/MianPageCameraScript.h"
#include "screens/MainPageLayout.h"
#include "screens/MenuPanelsLayout.h"
#include "screens/ViewKit.h"
#include "screens/WalletBarView.h"

namespace beatfall::testing {

class MainPageScene {
public:
    static constexpr const char* kScreenName = "home";

    struct Services {
        GameServicesClient* gameServices = nullptr;
        AdLoadChains* ads = nullptr;
        NativeAdService* adService = nullptr;
    };

    // Registers (or replaces) the screen with these services.
    static void registerWith(Engine& engine, Services services) {
        engine.screens().registerScreen(kScreenName,
                                        ScreenDefinition{{}, [services](Scene& scene) { build(scene, services); }});
    }

    static MianPageCameraScript& script(Scene& scene) {
        return *scene.canvas().find("Home/MainPage")->getComponent<MianPageCameraScript>();
    }

private:
    static void build(Scene& scene, const Services& services) {
        Engine& engine = scene.engine();
        Node& canvas = scene.canvas();
        ViewKit::addBackdrop(canvas);
        const MenuPanelsLayout::Panels panels = MenuPanelsLayout::build(engine, canvas, WalletBarView::build(canvas));
        Node& pane = canvas.addChild("Home");
        MainPageLayout::Links links;
        links.wheel = panels.wheel;
        links.store = panels.store;
        links.noHeart = panels.noHeart;
        links.ads = services.ads;
        links.adService = services.adService;
        links.gameServices = services.gameServices;
        MainPageLayout::build(engine, pane, links);
    }
};

}  // namespace beatfall::testing
