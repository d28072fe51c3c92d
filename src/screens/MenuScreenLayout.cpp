#include "screens/MenuScreenLayout.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "ads/MyAdLoader.h"
#include "ads/NativeAdDialogScript.h"
#include "catalogue/CategoryPageScript.h"
#include "economy/HeartDialogScript.h"
#include "economy/NoHeartDialogScript.h"
#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "menu/CustomDialogScript.h"
#include "menu/MenuPageScript.h"
#include "menu/TabbarScript.h"
#include "screens/CategoryPageLayout.h"
#include "screens/CustomDialogLayout.h"
#include "screens/MainPageLayout.h"
#include "screens/MenuAdDialog.h"
#include "screens/MenuPanelsLayout.h"
#include "screens/MenuScreenServices.h"
#include "screens/PlayScreenServices.h"
#include "screens/TabbarLayout.h"
#include "screens/ViewKit.h"
#include "screens/WalletBarView.h"
#include "wheel/FortuneWheelManager.h"

namespace beatfall {
namespace {

// What the wallet bar keeps at the top of the canvas.
constexpr float kWalletBarHeight = 250;
// The store's face (StoreLayout), with its rim.
constexpr float kStoreFaceHeight = 1512;

// The top of the canvas (it is at least the reference height; taller windows show more of the panes).
float canvasTop(const Engine& engine) { return std::max(Canvas::kReferenceHeight, engine.canvas().area().y) / 2; }

}  // namespace

void MenuScreenLayout::registerWith(Engine& engine) {
    if (engine.screens().hasScreen(kScreenName)) return;
    // Built ahead: its layout only makes views and reads what the screen before it left (its scripts start once it
    // shows), so the old screen may still show while it is built.
    engine.screens().registerScreen(kScreenName, ScreenDefinition{{}, &MenuScreenLayout::build, true});
}

void MenuScreenLayout::build(Scene& scene) {
    Engine& engine = scene.engine();
    Node& canvas = scene.canvas();
    ViewKit::addBackdrop(canvas);
    const float top = canvasTop(engine);
    const float paneTop = top - kWalletBarHeight;
    const float paneBottom = -top + TabbarLayout::kHeight;
    WalletBarScript& wallet = WalletBarView::build(canvas);

    // The frame first, so that it opens a pane before the panes' own scripts start.
    auto& menu = canvas.addChild("MenuPage").addComponent<MenuPageScript>();
    Node& home = canvas.addChild(kHomePane);
    Node& categories = canvas.addChild(kCategoryPane);
    home.setActive(false);
    categories.setActive(false);
    TabbarScript& tabbar = TabbarLayout::build(canvas, menu);
    tabbar.loadChangeTabAds = [] {
        if (MyAdLoader* loader = MyAdLoader::Instance()) loader->loadChangeTabAds();
    };
    const MenuPanelsLayout::Panels panels = MenuPanelsLayout::build(engine, canvas, wallet);
    HeartDialogScript& store = *panels.store;
    NoHeartDialogScript& noHeart = *panels.noHeart;
    // The store is the store tab's page: its face sits above the tab bar, which stays lit and tappable over the
    // store's shade; the wheel opens over both.
    if (Node* face = canvas.find("store/bacground/Face")) face->position.y = paneBottom + kStoreFaceHeight / 2 + 12;
    panels.wheel->node().order = 208;

    MainPageLayout::Links homeLinks;
    homeLinks.wheel = panels.wheel;
    homeLinks.store = &store;
    homeLinks.noHeart = &noHeart;
    if (MyAdLoader* loader = MyAdLoader::Instance()) homeLinks.ads = &loader->chains();
    homeLinks.adService = MenuScreenServices::nativeAds();
    homeLinks.gameServices = PlayScreenServices::gameServices();
    homeLinks.otherDialogShown = [&menu] {
        return menu.customDialogScript->isShown() || menu.nativeAdDialogScript->isShown();
    };
    MainPageLayout::build(engine, home, homeLinks);

    CategoryPageLayout::Links links;
    links.menu = &menu;
    links.store = &store;
    links.noHeart = &noHeart;
    links.tabbar = &tabbar;
    links.top = paneTop;
    links.bottom = paneBottom;
    links.mainPageNativeAd = MenuScreenServices::mainPageAd();
    links.adService = MenuScreenServices::nativeAds();
    links.musicListAds = MenuScreenServices::musicListAds();
    CategoryPageScript& categoryPage = CategoryPageLayout::build(engine, categories, links);

    // The store marks the tab bar's store tab whenever it opens, and leaves the back key to an open list page,
    // which closes the store itself and gives its list back.
    store.goToStoreTab = [&tabbar] { tabbar.goToStoreTab(); };
    store.backKeyReadElsewhere = [&categoryPage] { return categoryPage.openList() != nullptr; };

    menu.home = &home;
    menu.categories = &categories;
    menu.tabbarScript = &tabbar;
    menu.customDialogScript = &CustomDialogLayout::build(canvas);
    menu.nativeAdDialogScript = &NativeAdDialogScript::build(canvas);
    menu.closeHeartPanels = [&store, &noHeart] {
        store.closeAllPanels();
        noHeart.onCloseClick();
    };
    menu.openStore = [&store] { store.showTab(HeartDialogScript::Tab::Coins); };
    menu.isStoreOpen = [&store] { return store.isOpen(); };
    menu.destroyOpenList = [&categoryPage] { categoryPage.destroyOpenList(); };

    // The ad loader's after-level native ad, shown over the menu that a play opens once one has loaded.
    if (std::exchange(MenuPageScript::opensAfterPlay(), false)) MenuAdDialog::showAfterLevelAd(*menu.nativeAdDialogScript);
}

}  // namespace beatfall
