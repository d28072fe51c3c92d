/*
 * Builds the node trees of the categories page and of the list page over it, storing pointers to
 * the nodes in the page scripts' fields and handing the scripts callbacks for their actions.
 * build() also leaves two factories on the categories page, one making a tile and one making a
 * list page through buildListPage(). Both pages take their height from links.top and links.bottom,
 * with the header cut off the top. The menu panels come as plain pointers that may be null, and
 * those given must outlive the callbacks that hold them.
 */
#include "screens/CategoryPageLayout.h"

#include <string>

#include "catalogue/CameraListScript.h"
#include "catalogue/CategoryItemScript.h"
#include "catalogue/CategoryPageScript.h"
#include "catalogue/ListController.h"
#include "catalogue/SelectLevelScript.h"
#include "economy/HeartDialogScript.h"
#include "economy/NoHeartDialogScript.h"
#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/runtime/ScrollView.h"
#include "engine/runtime/WindowCover.h"
#include "game/GameShapes.h"
#include "game/PlayerTexts.h"
#include "level/CameraScript.h"
#include "screens/MusicListLayout.h"
#include "screens/ViewKit.h"
#include "shell/MenuPageScript.h"
#include "shell/ShellLook.h"
#include "shell/TabbarScript.h"
#include "shell/rules/PersianDigits.h"

namespace beatfall {
namespace {

constexpr float kHeaderHeight = 130;
constexpr Vec2 kTile{480, 480};
constexpr float kTileGap = 30;
// A cover prints its own name on a band over its lower third; the tile's strip hides that band whole, opaque, so
// only the tile's name reads.
constexpr float kStripHeight = 176;
constexpr Vec2 kAdPanel{990, 170};

// A spinner and its words, for the loading looks.
Node& addWaiting(Node& parent, const char* name, Vec2 at, const char* text) {
    // The ring and the words hang under one node, so a caller shows or hides the whole look by
    // switching that node alone.
    Node& waiting = parent.addChild(name);
    waiting.position = at;
    Node& ring = ViewKit::addShape(waiting, "Ring", Shape::Ring, {0, 60}, {120, 120}, ShellLook::kLanes[0]);
    ring.sprite->ringWidth = 12;
    ViewKit::addLabel(waiting, "Text", {0, -60}, 42, ShellLook::kSoftText, text);
    return waiting;
}

// The header of a page: the player's score on the left, behind a star.
Node& addScorePill(Node& parent, Vec2 at, std::function<void()> onClick) {
    // The corner radius is half the height of 96, which rounds the ends fully. An empty onClick
    // leaves the pill without a button, as on the categories page. Callers fetch the number by the
    // name "ScoreText", so renaming that child breaks them.
    Node& pill = ViewKit::addShape(parent, "Score", Shape::RoundedRect, at, {300, 96}, ViewKit::kDialog);
    pill.sprite->cornerRadius = 48;
    if (onClick) pill.button = Button{.size = {300, 96}, .onClick = std::move(onClick)};
    ViewKit::addIcon(pill, "Star", GameShapes::kStar, {100, 2}, {64, 64}, ViewKit::kGold).order = 1;
    ViewKit::addLabel(pill, "ScoreText", {-30, 0}, 48, ViewKit::kGold, PersianDigits::of(0)).order = 1;
    return pill;
}

// Makes one tile and appends it to the grid. Its number is the count of children the grid already
// has, of whatever kind, and also picks the accent, starting over when the lane colours run out.
CategoryItemScript& addTile(Node& grid) {
    const std::size_t index = grid.children().size();
    const Color accent = ShellLook::kLanes[index % ShellLook::kLanes.size()];
    Node& tile = grid.addChild("Category" + std::to_string(index));
    auto& script = tile.addComponent<CategoryItemScript>();
    // Captures the component itself, not the local reference, so the handler stays valid after
    // this function returns, for as long as the script lives.
    tile.button = Button{.size = kTile, .onClick = [&script] { script.onClick(); }};
    // 24 larger than the tile both ways, so 12 of the accent shows on each side of the icon.
    Node& rim = ViewKit::addShape(tile, "Rim", Shape::RoundedRect, {0, 0}, kTile + Vec2{24, 24}, accent);
    rim.sprite->cornerRadius = 24;
    // A darkened accent stands in for the cover. The added 0.12 keeps some blue even in an accent
    // without any: a colour of (1, 0.5, 0) becomes (0.35, 0.175, 0.12).
    script.notLoadedTexture = Sprite{.shape = Shape::RoundedRect,
                                     .size = kTile,
                                     .color = Color{accent.r * 0.35F, accent.g * 0.35F, accent.b * 0.45F + 0.12F, 1},
                                     .cornerRadius = 16};
    Node& icon = tile.addChild("icon");
    icon.order = 1;
    icon.sprite = script.notLoadedTexture;
    script.icon = &icon;
    Node& mark = ViewKit::addIcon(tile, "Mark", GameShapes::kNote, {0, 50}, {190, 190}, accent.withAlpha(0.8F));
    mark.order = 2;
    script.placeholderMark = &mark;
    // Centred at -240 + 88 = -152, the strip runs from the tile's bottom edge at -240 up to -64.
    // Its order of 3 puts it over the icon at 1 and the mark at 2.
    Node& strip = ViewKit::addShape(tile, "Strip", Shape::Rect, {0, -kTile.y / 2 + kStripHeight / 2},
                                    {kTile.x, kStripHeight}, Color{0.02F, 0.015F, 0.05F, 1});
    strip.order = 3;
    Node& title = ViewKit::addLabel(strip, "title", {0, 0}, 50, Color::white());
    title.label->wrapWidth = kTile.x - 40;
    script.title = &title;
    return script;
}

void addNativePanel(CategoryPageScript& page, Node& content) {
    // Placed half its height below the content's origin, so its top edge lies at 0 and it reaches
    // down to -170.
    Node& panel = ViewKit::addShape(content, "nativeAdPanel", Shape::RoundedRect, {0, -kAdPanel.y / 2}, kAdPanel,
                                    ViewKit::kDialog);
    panel.sprite->cornerRadius = 36;
    // The mark sits on the left, above the action button, as on home: the icon keeps the right end.
    Node& mark = ViewKit::addShape(panel, "Mark", Shape::RoundedRect, {-kAdPanel.x / 2 + 70, kAdPanel.y / 2 - 26},
                                   {80, 40}, ViewKit::kGold);
    mark.sprite->cornerRadius = 12;
    ViewKit::addLabel(mark, "Text", {0, 0}, 24, ShellLook::kNight, "تبلیغ");
    page.nativeAdBtnIcon =
        &ViewKit::addShape(panel, "nativeAdBtnIcon", Shape::RoundedRect, {400, 0}, {120, 120}, ViewKit::kHeartColor);
    Node& text = ViewKit::addLabel(panel, "nativeAdBtnText", {310, 40}, 42, Color::white());
    text.label->align = TextAlign::Right;
    page.nativeAdBtnText = &text;
    // The right-aligned text ends at 310, short of the icon's left edge at 340. Wrapped at 530 it
    // reaches back to -220, which leaves 30 before the action button's right edge at -250.
    Node& subtitle = ViewKit::addLabel(panel, "nativeAdBtnSubtitle", {310, -28}, 30, ShellLook::kSoftText);
    subtitle.label->align = TextAlign::Right;
    subtitle.label->bold = false;
    // The description wraps between the icon and the action button, clear of both.
    subtitle.label->wrapWidth = 530;
    page.nativeAdBtnSubtitle = &subtitle;
    Node& action = ViewKit::addShape(panel, "CTA", Shape::RoundedRect, {-360, -22}, {220, 90}, ViewKit::kGoColor);
    action.sprite->cornerRadius = 48;
    page.nativeAdBtnCTA = &ViewKit::addLabel(action, "nativeAdBtnCTA", {0, 0}, 36, Color::white());
    // Starts hidden, as its texts are empty and its icon is a plain shape until an ad fills them.
    panel.setActive(false);
    page.nativeAdPanel = &panel;
}

void addRetryPanel(CategoryPageScript& page, Node& pane, float middle) {
    // Centred on the grid's area rather than on the pane, and hidden from the start; its button
    // asks the page to refresh.
    Node& retry = ViewKit::addPanel(pane, "retryPanel", {0, middle}, {860, 560});
    ViewKit::addIcon(retry, "Icon", GameShapes::kNote, {0, 160}, {150, 150}, ShellLook::kLanes[4]).order = 1;
    Node& text = ViewKit::addLabel(retry, "Text", {0, 0}, 40, Color::white(), PlayerTexts::kNoConnection);
    text.label->wrapWidth = 740;
    text.order = 1;
    Node& button = ViewKit::addButton(retry, "Retry", {0, -170}, {460, 130}, ViewKit::kGoColor, PlayerTexts::kRetry,
                                      [&page] { page.onRefresh(); });
    button.order = 1;
    retry.setActive(false);
    page.retryPanel = &retry;
}

}  // namespace

// Adds the page script to the given pane, so it should run once for a pane.
CategoryPageScript& CategoryPageLayout::build(Engine& engine, Node& pane, const Links& links) {
    auto& page = pane.addComponent<CategoryPageScript>();
    const float headerY = links.top - kHeaderHeight / 2;
    Node& title = ViewKit::addLabel(pane, "Title", {480, headerY}, 58, Color::white(), PlayerTexts::kCategoriesTitle);
    title.label->align = TextAlign::Right;
    page.ScoreText = addScorePill(pane, {-360, headerY}, {}).find("ScoreText");

    // With the default band of 700 to -770 the header is centred at 635, the grid starts at 570,
    // is 1340 high and has its middle at -100.
    const float gridTop = links.top - kHeaderHeight;
    const float gridHeight = gridTop - links.bottom;
    const float middle = (gridTop + links.bottom) / 2;
    Node& window = pane.addChild("gridLayoutGroup");
    window.position = {0, middle};
    auto& scroll = window.addComponent<ScrollView>();
    scroll.setViewportSize({Canvas::kReferenceWidth, gridHeight});
    Node& content = window.addChild("Content");
    scroll.content = &content;
    page.gridLayoutGroup = &window;
    page.gridContent = &content;
    page.tileSize = kTile;
    page.tileGap = kTileGap;
    addNativePanel(page, content);
    // Left active, unlike the retry and ad panels, so the page opens on its loading look.
    page.wating = &addWaiting(pane, "wating", {0, middle}, PlayerTexts::kLoadingCategories);
    addRetryPanel(page, pane, middle);

    page.myCategoryPrefab = [](Node& grid) -> CategoryItemScript& { return addTile(grid); };
    page.listParent = &pane;
    // The links are copied because the caller's object may be gone by the time a list page is
    // made. The engine is held by reference and must still be there.
    page.listPrefab = [&engine, links](Node& listParent) -> CameraListScript& {
        return buildListPage(engine, listParent, links);
    };
    page.mainPageNativeAd = links.mainPageNativeAd;
    page.adService = links.adService;
    return page;
}

CameraListScript& CategoryPageLayout::buildListPage(Engine& engine, Node& listParent, const Links& links) {
    Node& root = listParent.addChild(CameraListScript::kNodeName);
    root.setActive(false);
    auto& page = root.addComponent<CameraListScript>();
    // An opaque ground over the categories, taking their touches.
    Node& ground = ViewKit::addShape(root, "Ground", Shape::Rect, {0, 0}, ViewKit::kReferenceCanvas, ViewKit::kNight);
    // Without an onClick the button does nothing but take the touch, and being unfocusable it is
    // no stop for focus movement.
    ground.button = Button{.size = ViewKit::kReferenceCanvas, .focusable = false};
    WindowCover::addTo(ground);
    ViewKit::addShape(ground, "Glow", Shape::Circle, {0, 200}, {900, 900}, ViewKit::kDialogRim.withAlpha(0.08F)).order =
        1;

    const float headerY = links.top - kHeaderHeight / 2;
    Node& back = ViewKit::addButton(root, "Back", {400, headerY}, {240, 96}, ShellLook::kLanes[4], PlayerTexts::kBack,
                                    [&page] { page.onBackClicked(); });
    // Relies on addButton naming its label child "Caption"; the found node is used directly.
    back.find("Caption")->label->fontSize = 40;
    back.order = 2;
    Node& title = ViewKit::addLabel(root, "title", {20, headerY}, 58, Color::white());
    // The header's parts are at order 2, above the music list at 1 and below the loading look at
    // 3.
    title.order = 2;
    page.title = &title;
    Node& score = addScorePill(root, {-360, headerY}, [&page] { page.onScoreClicked(); });
    score.order = 2;
    page.scoreText = score.find("ScoreText");

    MusicListLayout::Options list;
    const float listTop = links.top - kHeaderHeight;
    list.position = {0, (listTop + links.bottom) / 2};
    list.size = {Canvas::kReferenceWidth, listTop - links.bottom};
    list.musicListAds = links.musicListAds;
    list.adService = links.adService;
    TabbarScript* tabbar = links.tabbar;
    // Opening a song hides the tab bar and giving the song back shows it again, so the two
    // callbacks must stay a pair. Both work without a tab bar.
    list.onSongOpening = [&page, tabbar] {
        page.speedupParticleForOpenScene();
        if (tabbar != nullptr) tabbar->node().setActive(false);
    };
    list.onSongGivenBack = [&page, tabbar] {
        page.onCaneleHeartClick();
        if (tabbar != nullptr) tabbar->node().setActive(true);
    };
    ListController& controller = MusicListLayout::build(engine, root, list);
    controller.node().order = 1;
    page.listController = &controller;
    // The list's scrolled node is found by name, so it depends on MusicListLayout calling it
    // "Content". The next line needs selectLevelDialog to be set by that build as well.
    page.scrollRect = controller.node().find("Content");
    page.selectLevelPanel = &controller.selectLevelDialog->node();

    Node& loading = addWaiting(root, "loadingPanel", list.position, PlayerTexts::kOpeningSong);
    loading.order = 3;
    loading.setActive(false);
    page.loadingPanel = &loading;

    // Copied into locals so that the callbacks below capture the pointers by value and do not
    // depend on the links reference after this function returns.
    HeartDialogScript* store = links.store;
    NoHeartDialogScript* noHeart = links.noHeart;
    if (noHeart != nullptr) MusicListLayout::offerHeartsWith(controller, *noHeart);
    // With neither panel given this answers false, and closeAllPanels does nothing.
    page.isShowingAnyAddtPanel = [store, noHeart] {
        return (store != nullptr && store->isShowingAnyAddtPanel()) || (noHeart != nullptr && noHeart->isShown());
    };
    page.closeAllPanels = [store, noHeart] {
        if (store != nullptr) store->closeAllPanels();
        if (noHeart != nullptr) noHeart->onCloseClick();
    };
    // A no-heart dialog asked by this list starts its songs; it goes with the list.
    page.onClosed = [noHeart, tabbar] {
        if (noHeart != nullptr) noHeart->onCloseClick();
        // Shown again here too, since a list closed after onSongOpening would otherwise leave the
        // menu without its tab bar.
        if (tabbar != nullptr) tabbar->node().setActive(true);
    };
    // Without a menu showDialog is not assigned here.
    if (MenuPageScript* menu = links.menu) {
        page.showDialog = [menu](std::string title, std::string text, std::string_view button, std::string_view picture,
                                 std::function<void()> onClick) {
            menu->showDialog(std::move(title), std::move(text), button, picture, std::move(onClick));
        };
    }
    page.releaseLastPlay = [] { CameraScript::unloadData(); };
    return page;
}

}  // namespace beatfall
