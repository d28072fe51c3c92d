/*
 * Builds the menu's tab bar as a tree of nodes under the canvas and hands its parts to the
 * TabbarScript on the bar. addTab makes one tab and returns the nodes whose look depends on the
 * selection; build places three of them, then fills the script's fields with those nodes and the
 * two background looks. A tap runs the script's handler first and the menu page's second, through
 * references, so the menu must outlive the bar's buttons.
 */
#include "screens/TabbarLayout.h"

#include <functional>
#include <string>
#include <string_view>

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/runtime/WindowCover.h"
#include "game/GameShapes.h"
#include "game/PanelLook.h"
#include "game/PlayerTexts.h"
#include "menu/MenuPageScript.h"
#include "menu/TabbarScript.h"
#include "screens/ViewKit.h"

namespace beatfall {
namespace {

// Tabs 330 wide set 350 apart leave gaps of 20; the outer ones end 350 + 165 = 515 from the
// middle.
constexpr Vec2 kTab{330, 150};
constexpr float kTabStep = 350;
constexpr float kLabelSize = 38;
constexpr float kOutlineWidth = 3;

struct TabViews {
    Node* background;
    Node* outline;
    Node* label;
    Node* icon;
};

// One tab: its background picture, its icon, its name and a dark outline round the name (four shifted copies
// under it), which the unselected tabs show.
TabViews addTab(Node& bar, const char* name, float x, std::string_view iconName, const char* text,
                std::function<void()> onClick) {
    Node& tab = bar.addChild(name);
    tab.position = {x, 0};
    tab.button = Button{.size = kTab, .onClick = std::move(onClick)};
    Node& background = tab.addChild("Bg");
    background.sprite = Sprite{.shape = Shape::RoundedRect, .size = kTab, .cornerRadius = 44};
    Node& icon = ViewKit::addIcon(tab, "Icon", iconName, {0, 26}, {66, 66}, Color::white());
    // Icon and name at 2 lie over the outline's 1; otherwise the dark copies could cover the name.
    icon.order = 2;
    Node& outline = tab.addChild("Outline");
    outline.position = {0, -44};
    outline.order = 1;
    // The outline node sits where the name does, at y -44, so with a width of 3 the copies land at
    // (3, -44), (-3, -44), (0, -41) and (0, -47).
    const Vec2 shifts[] = {{kOutlineWidth, 0}, {-kOutlineWidth, 0}, {0, kOutlineWidth}, {0, -kOutlineWidth}};
    for (std::size_t i = 0; i < std::size(shifts); ++i) {
        ViewKit::addLabel(outline, "Edge" + std::to_string(i), shifts[i], kLabelSize, PanelLook::kNight, text);
    }
    Node& label = ViewKit::addLabel(tab, "Txt", {0, -44}, kLabelSize, Color::white(), text);
    label.order = 2;
    return {&background, &outline, &label, &icon};
}

}  // namespace

TabbarScript& TabbarLayout::build(Node& canvas, MenuPageScript& menu) {
    Node& bar = canvas.addChild("Tabbar");
    bar.anchor = {0.5F, 0};
    // The anchor is the middle of the bottom edge and the position is the bar's centre, 190 / 2 =
    // 95 up, so the bar fills heights 0 to 190.
    bar.position = {0, kHeight / 2};
    bar.order = 206;  // over the panes and the store (its page), under the wheel and the dialogs
    auto& script = bar.addComponent<TabbarScript>();
    // The bar spans the window however wide it is beside the field; it takes the touches between the tabs.
    Node& ground =
        ViewKit::addShape(bar, "Ground", Shape::Rect, {0, 0}, {Canvas::kReferenceWidth, kHeight}, PanelLook::kDusk);
    ground.button = Button{.size = {Canvas::kReferenceWidth, kHeight}, .focusable = false};
    WindowCover::addAcross(ground);
    WindowCover::addAcross(ViewKit::addShape(bar, "Edge", Shape::Rect, {0, kHeight / 2}, {Canvas::kReferenceWidth, 4},
                                             ViewKit::kDialogRim.withAlpha(0.6F)));

    // Right to left: home, the songs, the store.
    const TabViews home = addTab(bar, "HomeTab", kTabStep, GameShapes::kHome, PlayerTexts::kHomeTab, [&script, &menu] {
        script.onHomeTabClicked();
        menu.onHomeTabClicked();
    });
    const TabViews list = addTab(bar, "ListTab", 0, GameShapes::kNote, PlayerTexts::kListTab, [&script, &menu] {
        script.onListTabClicked();
        menu.onListTabClicked();
    });
    const TabViews store =
        addTab(bar, "StoreTab", -kTabStep, GameShapes::kBag, PlayerTexts::kStoreTab, [&script, &menu] {
            script.onStoreTabClicked();
            menu.onStoreTabClicked();
        });
    script.homeBg = home.background;
    script.homeOutline = home.outline;
    script.homeTxt = home.label;
    script.listBg = list.background;
    script.listOutline = list.outline;
    script.listTxt = list.label;
    script.storeBg = store.background;
    script.storeOutline = store.outline;
    script.storeTxt = store.label;
    script.icons = {home.icon, list.icon, store.icon};
    // Both looks share shape, size and corner, so a change of selection changes only the colour.
    script.selectedImage =
        Sprite{.shape = Shape::RoundedRect, .size = kTab, .color = PanelLook::kLanes[0], .cornerRadius = 44};
    script.unselectedImage =
        Sprite{.shape = Shape::RoundedRect, .size = kTab, .color = Color{1, 1, 1, 0.07F}, .cornerRadius = 44};
    // No tab is selected here: all three start with the unselected background.
    for (Node* background : {home.background, list.background, store.background}) {
        background->sprite = script.unselectedImage;
    }
    return script;
}

}  // namespace beatfall
